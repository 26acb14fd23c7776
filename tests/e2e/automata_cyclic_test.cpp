// cyclic in a terminal: the whole screen of shaded cells under a counter
// line, until Ctrl-C (Ctrl-Break) ends it with "^C" and exit code 255; the
// Linux build, and the Windows build under wine.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/hosted_program.h"
#include "tests/harness/process.h"
#include "tests/harness/pty_session.h"

namespace {

using harness::Key;

class AutomataCyclic : public testing::TestWithParam<hosts::Host> {};

TEST_P(AutomataCyclic, RunsUnderItsCounterUntilCtrlBreak) {
  harness::TempDrive drive;
  const hosts::HostedProgram cyclic(GetParam(), "cyclic", drive);
  if (!cyclic.unavailable().empty()) GTEST_SKIP() << cyclic.unavailable();
  // The colour adapter, and the monochrome one whose mode 7 moves the text
  // buffer to the other segment: the picture is the same.
  for (const char* adapter : {"vga", "mda"}) {
    SCOPED_TRACE(adapter);
    harness::PtyOptions options;
    options.env["DOSADAPTER"] = adapter;
    auto s = cyclic.start({}, options);
    ASSERT_TRUE(s);
    // A counter that has moved on shows the generations running.
    // (Wine draws the console's changes at its own pace: the first counter
    // seen there may be in the thousands.)
    const auto generation = [&] {
      const std::string row = s->row(24);
      if (!row.starts_with("Generation: ") || row.size() <= 12 || !std::isdigit(row[12])) return 0;
      return std::stoi(row.substr(12));
    };
    ASSERT_TRUE(s->wait_until([&] { return generation() > 2; }, cyclic.start_time())) << s->dump();

    const std::set<std::string> shades = {" ", "░", "▒", "▓", "█"};
    for (int r = 0; r < 24; ++r) {
      for (int c = 0; c < 80; ++c) {
        ASSERT_TRUE(shades.count(s->cell(r, c).text)) << r << "," << c << "\n" << s->dump();
      }
    }

    ASSERT_TRUE(s->send_key(Key::CtrlC));
    EXPECT_EQ(s->wait_exit(cyclic.start_time()).describe(), "exit 255");
    EXPECT_TRUE(s->screen().contains("^C")) << s->dump();
    EXPECT_EQ(s->modes_now(), s->modes_at_start());
    EXPECT_TRUE(s->screen().cursor_visible());
    // Wine leaves the terminal's pen as it drew the console's last cell; on
    // Windows there is no terminal pen, the console keeps its attributes.
    if (!cyclic.on_wine()) {
      EXPECT_TRUE(s->screen().pen_is_default());
    }
    EXPECT_FALSE(s->screen().alt_screen()) << "the last picture stays on the main screen";
  }
}

ON_BOTH_HOSTS(AutomataCyclic);

}  // namespace
