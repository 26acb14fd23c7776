// cyclic in a terminal: the whole screen of shaded cells under a counter
// line, until Ctrl-C (Ctrl-Break) ends it with "^C" and exit code 255.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "tests/e2e/drive_session.h"
#include "tests/harness/process.h"
#include "tests/harness/pty_session.h"

namespace {

using harness::Key;

std::unique_ptr<harness::PtySession> start_cyclic(harness::EnvChanges env) {
  harness::PtyOptions options;
  options.program = harness::built_program("cyclic");
  options.env = std::move(env);
  if (options.program.empty()) {
    ADD_FAILURE() << "cyclic not found under TARN_BUILD_DIR";
    return nullptr;
  }
  auto session = e2e::start_session(options);
  EXPECT_TRUE(session);
  return session;
}

TEST(AutomataCyclic, RunsUnderItsCounterUntilCtrlBreak) {
  // The colour adapter, and the monochrome one whose mode 7 moves the text
  // buffer to the other segment: the picture is the same.
  for (const char* adapter : {"vga", "mda"}) {
    SCOPED_TRACE(adapter);
    auto s = start_cyclic({{"DOSADAPTER", adapter}});
    ASSERT_TRUE(s);
    // A counter that has moved on shows the generations running.
    ASSERT_TRUE(s->wait_until([&] {
      const std::string row = s->row(24);
      return row.starts_with("Generation: ") && row.size() > 12 && row[12] != '1' && row[12] != '2';
    })) << s->dump();
    const std::string row = s->row(24);
    EXPECT_GT(std::stoi(row.substr(12)), 2) << row;

    const std::set<std::string> shades = {" ", "░", "▒", "▓", "█"};
    for (int r = 0; r < 24; ++r) {
      for (int c = 0; c < 80; ++c) {
        ASSERT_TRUE(shades.count(s->cell(r, c).text)) << r << "," << c << "\n" << s->dump();
      }
    }

    ASSERT_TRUE(s->send_key(Key::CtrlC));
    EXPECT_EQ(s->wait_exit().describe(), "exit 255");
    EXPECT_TRUE(s->screen().contains("^C")) << s->dump();
    EXPECT_EQ(s->modes_now(), s->modes_at_start());
    EXPECT_TRUE(s->screen().cursor_visible());
    EXPECT_TRUE(s->screen().pen_is_default());
    EXPECT_FALSE(s->screen().alt_screen()) << "the last picture stays on the main screen";
  }
}

}  // namespace
