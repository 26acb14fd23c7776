// The setup program from both builds: its first menu the same on Linux and
// from the Windows build under wine, cell by cell; a colour changed there
// and saved into a copy of the lister of the same build, which then shows
// it. Both run as the ordinary user over a copy that user owns when the
// tests run as root.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/hosted_program.h"
#include "tests/e2e/lister_files.h"
#include "tests/harness/temp_drive.h"
#include "tests/harness/wine_run.h"

namespace {

using harness::Key;
using hosts::Host;

// The lister of a build and a copy of it on a fixture drive, under the name
// the setup program of that build edits when none is given.
struct ListerCopy {
  explicit ListerCopy(Host host) {
    lister_files::give_to_file_user(drive.path());
    const bool wine = host == Host::kWine;
    const std::string built =
        wine ? harness::windows_program("tarn") : harness::built_program("tarn");
    original = lister_files::read_bytes(built);
    path = drive.host_path(wine ? "tarn.exe" : "tarn");
    EXPECT_TRUE(lister_files::write_bytes(path, original, 0755));
  }
  harness::TempDrive drive;
  std::string original;
  std::string path;
};

// The setup program showing its first menu, ready for keys.
std::unique_ptr<harness::PtySession> first_menu(const hosts::HostedProgram& setup) {
  harness::PtyOptions options;
  options.env["DOSTERMWAIT"] = "10";
  auto s = setup.start({}, options);
  if (!s) return s;
  EXPECT_TRUE(s->wait_for_text(" Heading Colors Menu ", setup.start_time())) << s->dump();
  EXPECT_TRUE(setup.wait_for_keys(*s)) << s->modes_now();
  EXPECT_TRUE(s->settle());
  return s;
}

TEST(TarnsetupHosts, TheFirstMenuIsTheSameCellByCell) {
  ListerCopy on_linux(Host::kLinux);
  ListerCopy on_wine(Host::kWine);
  const hosts::HostedProgram linux_setup(Host::kLinux, "tarnsetup", on_linux.drive,
                                         harness::WineUser::kOrdinary);
  const hosts::HostedProgram wine_setup(Host::kWine, "tarnsetup", on_wine.drive,
                                        harness::WineUser::kOrdinary);
  if (!wine_setup.unavailable().empty()) GTEST_SKIP() << wine_setup.unavailable();
  auto linux_menu = first_menu(linux_setup);
  auto wine_menu = first_menu(wine_setup);
  ASSERT_TRUE(linux_menu && wine_menu);
  EXPECT_EQ(hosts::different_cells(*linux_menu, *wine_menu), "") << "Linux:\n"
                                                                 << linux_menu->dump() << "wine:\n"
                                                                 << wine_menu->dump();
  for (auto* s : {linux_menu.get(), wine_menu.get()}) {
    ASSERT_TRUE(s->send_key(Key::Escape));
    EXPECT_EQ(s->wait_exit(wine_setup.start_time()).describe(), "exit 0") << s->dump();
  }
}

class TarnsetupSave : public testing::TestWithParam<Host> {};

TEST_P(TarnsetupSave, ABlinkingLogoSavedShowsInTheEditedLister) {
  ListerCopy copy(GetParam());
  const hosts::HostedProgram setup(GetParam(), "tarnsetup", copy.drive,
                                   harness::WineUser::kOrdinary);
  if (!setup.unavailable().empty()) GTEST_SKIP() << setup.unavailable();
  auto s = first_menu(setup);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->send_key(Key::F6));
  ASSERT_TRUE(s->wait_for_text("Enter new background color (SPACE toggles, ESC ends): "))
      << s->dump();
  ASSERT_TRUE(s->send("a"));  // green, blinking
  ASSERT_TRUE(s->send_key(Key::Escape));
  ASSERT_TRUE(s->wait_for_text("SAVE CHANGES BEFORE QUITTING?? <Y/N>")) << s->dump();
  ASSERT_TRUE(s->send("y"));
  EXPECT_EQ(s->wait_exit(setup.start_time()).describe(), "exit 0") << s->dump();

  // Only the logo's colour changed in the file.
  const std::string saved = lister_files::read_bytes(copy.path);
  ASSERT_EQ(saved.size(), copy.original.size());
  const size_t logo = copy.original.find("xyzzy") + 6;
  ASSERT_NE(logo, std::string::npos + 6);
  EXPECT_EQ(static_cast<uint8_t>(saved[logo]), 0xA3);
  std::string expected = copy.original;
  expected[logo] = saved[logo];
  EXPECT_TRUE(saved == expected) << "bytes beside the logo's colour changed";

  const hosts::HostedProgram edited(GetParam(), "tarn", copy.drive);
  harness::PtyOptions options = edited.pty_options({});
  options.program = setup.on_wine() ? options.program : copy.path;
  if (setup.on_wine()) options.args.at(0) = copy.path;
  auto lister = e2e::start_session(options);
  ASSERT_TRUE(lister);
  EXPECT_EQ(lister->wait_exit(edited.start_time()).describe(), "exit 0") << lister->dump();
  auto banner = lister->screen().find("TARN.EXE - Version 1.67");
  ASSERT_TRUE(banner) << lister->dump();
  const harness::ScreenCell cell = lister->cell(banner->row, banner->col);
  EXPECT_EQ(cell.fg, 6) << cell.describe();  // cyan
  if (setup.on_wine()) {
    // A console shows the blink bit as a bright background, as Windows
    // consoles do: bright green.
    EXPECT_EQ(cell.bg, 10) << cell.describe();
  } else {
    EXPECT_EQ(cell.bg, 2) << cell.describe();  // green
    EXPECT_TRUE(cell.blink) << cell.describe();
  }
}

ON_BOTH_HOSTS(TarnsetupSave);

}  // namespace
