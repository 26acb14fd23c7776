/*
 * Checks how the emulated PC is configured and started: adapter names are parsed, DOSADAPTER and
 * NO_COLOR choose an adapter, and start sets up the screen with or without a terminal descriptor.
 * The environment and the screen layer's state belong to the whole process, so tests that change
 * them clear them afterwards or, for the stalled terminal, run in a child process.
 */
#include "screen/pc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>

#include "screen/layer_state.h"
#include "screen/testing.h"

namespace screen {
namespace {

TEST(Pc, AdapterNames) {
  struct Case {
    const char* name;
    std::optional<Adapter> adapter;
  };
  const Case cases[] = {
      {"vga", Adapter::VgaColor},
      {"VGA", Adapter::VgaColor},
      {"ega", Adapter::EgaColor},
      {"cga", Adapter::Cga},
      {"mda", Adapter::Mda},
      {"egamono", Adapter::EgaMono},
      {"vgamono", Adapter::VgaMono},
      {"mcga", Adapter::McgaColor},
      {"mcgamono", Adapter::McgaMono},
      {"herc", Adapter::Hercules},
      {"hercplus", Adapter::HerculesPlus},
      {"incolor", Adapter::HerculesInColor},
      {"none", Adapter::None},
      {"svga", std::nullopt},
      {"", std::nullopt},
  };
  // An unknown or empty name gives nullopt, not a default adapter; falling back to VGA is left to
  // config_from_environment.
  for (const Case& c : cases) EXPECT_EQ(parse_adapter(c.name), c.adapter) << c.name;
}

TEST(Pc, AdapterFromTheEnvironment) {
  struct Case {
    const char* dosadapter;  // nullptr: unset
    const char* no_color;
    Adapter adapter;
  };
  const Case cases[] = {
      {nullptr, nullptr, Adapter::VgaColor},
      {nullptr, "1", Adapter::VgaMono},  // no colour wanted: a monochrome adapter
      {nullptr, "", Adapter::VgaColor},  // NO_COLOR only counts when it has a value
      {"cga", "1", Adapter::Cga},        // a named adapter wins
      {"bogus", nullptr, Adapter::VgaColor},
      {"herc", nullptr, Adapter::Hercules},
  };
  for (const Case& c : cases) {
    c.dosadapter ? setenv("DOSADAPTER", c.dosadapter, 1) : unsetenv("DOSADAPTER");
    c.no_color ? setenv("NO_COLOR", c.no_color, 1) : unsetenv("NO_COLOR");
    PcConfig config = config_from_environment();
    EXPECT_EQ(config.adapter, c.adapter) << (c.dosadapter ? c.dosadapter : "-");
    // The configuration can carry an open terminal descriptor, which the caller has to close.
    if (config.terminal_fd) close(*config.terminal_fd);
  }
  unsetenv("DOSADAPTER");
  unsetenv("NO_COLOR");
}

TEST(Pc, WithoutATerminalNothingWaits) {
  for (Adapter adapter : {Adapter::VgaColor, Adapter::Mda, Adapter::HerculesInColor}) {
    // terminal_fd stays unset, which is what makes start run without a terminal.
    PcConfig config;
    config.adapter = adapter;
    start(Presentation::FullScreen, config);
    EXPECT_FALSE(has_terminal());
    EXPECT_EQ(video().rows(), 25);
    EXPECT_EQ(video().cols(), 80);
    bool mono = adapter == Adapter::Mda;  // the InColor card shows colours
    EXPECT_EQ(bios().video_mode, mono ? 7 : 3);
    EXPECT_EQ(bios().video_segment(), mono ? 0xB000 : 0xB800);
    EXPECT_FALSE(key_ready());
    // With no key waiting and no terminal to wait on, the answer is Enter: scan code 0x1C above
    // character 0x0D.
    EXPECT_EQ(read_key(), 0x1C0D);
  }
  reset_for_tests();
}

// A terminal that takes nothing (its reader has stopped) must not hold the
// program up: frames wait in memory and only the changes are sent later.
TEST(Pc, StalledTerminalNeverHoldsTheProgramUp) {
  int master = -1;
  int slave = -1;
  winsize size{25, 80, 0, 0};
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  // The block runs in a child, so its started layer never reaches this process. Nothing reads
  // master, so the terminal's queue fills; exit code 0 means rendered bytes are still held in
  // frame_bytes.
  EXPECT_EXIT(
      {
        fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
        PcConfig config;
        config.terminal_fd = slave;
        config.cursor_addressing = true;
        start(Presentation::FullScreen, config);
        for (int frame = 0; frame < 400; ++frame) {
          // Letter and attribute both change with each frame, so all 2000 cells differ from the
          // last one: frame 27 fills with 'B' and 0x1B, frame 28 with 'C' and 0x1C.
          auto ch = static_cast<uint8_t>('A' + frame % 26);
          video().fill(0, 0, 24, 79, Cell{ch, static_cast<uint8_t>(frame & 0x7F)});
          layer().pc.last_present = {};  // due now
          present_soon();
        }
        _exit(layer().pc.frame_bytes.empty() ? 1 : 0);  // frames were held back
      },
      ::testing::ExitedWithCode(0), "");
  close(master);
  close(slave);
}

}  // namespace
}  // namespace screen
