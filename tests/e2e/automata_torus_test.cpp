// torus in a terminal: black characters on light grey under the counter line
// "Generation :", until a key is pressed; the key is looked at, not read.
// The picture and the end from the Linux build and the Windows build under
// wine.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/hosted_program.h"
#include "tests/harness/process.h"
#include "tests/harness/pty_session.h"

namespace {

std::unique_ptr<harness::PtySession> start(harness::PtyOptions options) {
  auto session = e2e::start_session(options);
  EXPECT_TRUE(session);
  return session;
}

class AutomataTorusHosts : public testing::TestWithParam<hosts::Host> {};

TEST_P(AutomataTorusHosts, AKeyEndsTheRunAndThePictureStays) {
  harness::TempDrive drive;
  const hosts::HostedProgram torus(GetParam(), "torus", drive);
  if (!torus.unavailable().empty()) GTEST_SKIP() << torus.unavailable();
  auto s = torus.start({});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Generation :", torus.start_time())) << s->dump();
  ASSERT_TRUE(torus.wait_for_keys(*s)) << s->modes_now();
  const std::string counter = s->row(22);
  ASSERT_TRUE(counter.starts_with("Generation :")) << s->dump();
  EXPECT_GE(std::stoi(counter.substr(12)), 1) << counter;

  const std::set<std::string> states = {" ", ".", "-", "=", "≡", "■", "░", "▒", "▓", "█"};
  for (int r = 0; r < 22; ++r) {
    for (int c = 0; c < 80; ++c) {
      const harness::ScreenCell cell = s->cell(r, c);
      ASSERT_TRUE(states.count(cell.text)) << r << "," << c << "\n" << s->dump();
      ASSERT_EQ(cell.bg, 7) << cell.describe();  // light grey
      ASSERT_EQ(cell.fg, 0) << cell.describe();  // black
    }
  }

  ASSERT_TRUE(s->send("q"));
  EXPECT_EQ(s->wait_exit(torus.start_time()).describe(), "exit 0");
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
  EXPECT_TRUE(s->screen().cursor_visible());
  EXPECT_TRUE(s->screen().pen_is_default());
  // The last picture stays, moved up by one row: it fills the terminal, and
  // the shell goes on below it.
  EXPECT_TRUE(s->row(21).starts_with("Generation :")) << s->dump();
  EXPECT_EQ(s->cell(0, 0).bg, 7) << "the last picture stays";
  EXPECT_EQ(s->cursor(), (harness::CursorPos{24, 0}));
}

// The key test only asks whether a key waits: the key that ends torus stays in
// the terminal for the next reader.
TEST(AutomataTorus, TheKeyIsLeftForWhatReadsTheKeyboardNext) {
  // A shell reads a line after torus: the key that ended torus starts it.
  harness::PtyOptions options;
  const std::string torus = harness::built_program("torus");
  ASSERT_FALSE(torus.empty()) << "torus not found under TARN_BUILD_DIR";
  options.program = "/bin/sh";
  options.args = {"-c", "'" + torus + "'; read -r line; echo \"next:[$line]\""};
  auto s = start(options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Generation :")) << s->dump();
  ASSERT_TRUE(s->send("q"));
  // Once torus has ended and the shell reads, Enter completes its line.
  ASSERT_TRUE(s->wait_until([&] { return s->modes_now() == s->modes_at_start(); }));
  ASSERT_TRUE(s->send("\r"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_TRUE(s->screen().contains("next:[q]")) << s->dump();
}

ON_BOTH_HOSTS(AutomataTorusHosts);

}  // namespace
