// The lister on a terminal: the coloured banner, the colour and plain pauses
// with their keys, the exit's cursor, and the return from 50 lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using harness::Key;
using harness::Millis;
using harness::Redirect;

const std::string kPause = "Press any key to continue (or ESC to exit)";

class TarnTerminal : public testing::Test {
 protected:
  // `program` ("tarn" or "tarn_compose_driver") in a pty of the given size,
  // working in an empty temporary drive C:.
  std::unique_ptr<harness::PtySession> start(const std::string& program,
                                             std::vector<std::string> args, int rows = 25,
                                             harness::PtyOptions options = {}) {
    options.program = harness::built_program(program);
    EXPECT_FALSE(options.program.empty()) << program << " not found under TARN_BUILD_DIR";
    options.args = std::move(args);
    options.rows = rows;
    options.cols = 80;
    options.cwd = drive_.path();
    options.env["DOSDRIVES"] = drive_.dosdrives('C');
    options.env["TARN"] = std::nullopt;
    auto session = e2e::start_session(options);
    EXPECT_TRUE(session);
    return session;
  }
  harness::TempDrive drive_;
};

TEST_F(TarnTerminal, ColouredBannerAtColumn27) {
  auto s = start("tarn", {});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("TARN.EXE - Version 1.67")) << s->dump();
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  // The screen was cleared first (default settings), so the banner is row 0.
  const std::string banner = " TARN.EXE - Version 1.67 ";
  EXPECT_EQ(s->screen().row_text(0).substr(27, banner.size()), banner) << s->dump();
  for (int col = 27; col < 27 + static_cast<int>(banner.size()); ++col) {
    // logo_color 0x13: cyan (ANSI 6) on blue (ANSI 4).
    EXPECT_EQ(s->cell(0, col).describe(), "'" + banner.substr(col - 27, 1) + "' fg=6 bg=4") << col;
  }
  EXPECT_EQ(s->cell(0, 26).bg, 0);  // the blank template cell in frame_color (blue on black)
}

TEST_F(TarnTerminal, ColourPauseAfter24RowsThenEsc) {
  auto s = start("tarn_compose_driver", {"30"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
  ASSERT_TRUE(s->settle());
  for (int row = 0; row < 24; ++row) EXPECT_EQ(s->row(row), "row " + std::to_string(row + 1));
  EXPECT_EQ(s->row(24), kPause);
  EXPECT_EQ(s->cursor(), (harness::CursorPos{24, 43}));
  EXPECT_EQ(s->cell(24, 0).fg, 2);  // normal_color: green

  ASSERT_TRUE(s->send_key(Key::Escape));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  // The output stays whole; the cursor goes to the row after it, cleared.
  EXPECT_EQ(s->row(23), "row 24") << s->dump();
  EXPECT_EQ(s->row(24), "") << s->dump();
  EXPECT_EQ(s->cursor(), (harness::CursorPos{24, 0}));
}

TEST_F(TarnTerminal, ColourPauseKeyGoesOnAndTheNextComes24RowsLater) {
  auto s = start("tarn_compose_driver", {"50"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
  ASSERT_TRUE(s->send_key(Key::F1));  // an extended key goes on like any other
  ASSERT_TRUE(s->wait_for_text("row 48")) << s->dump();
  ASSERT_TRUE(s->settle());
  EXPECT_EQ(s->row(23), "row 48") << s->dump();
  EXPECT_EQ(s->row(24), kPause);
  ASSERT_TRUE(s->send("x"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_EQ(s->row(23), "row 50") << s->dump();
  EXPECT_EQ(s->cursor(), (harness::CursorPos{24, 0}));
}

TEST_F(TarnTerminal, ColourWithoutPauseScrollsOn) {
  auto s = start("tarn_compose_driver", {"40", "-p"});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_FALSE(s->screen().contains(kPause));
  EXPECT_EQ(s->row(0), "row 17") << s->dump();
  EXPECT_EQ(s->row(23), "row 40") << s->dump();
  EXPECT_EQ(s->cursor(), (harness::CursorPos{24, 0}));
}

TEST_F(TarnTerminal, ErrorMessageGoesBelowTheColourOutput) {
  auto s = start("tarn_compose_driver", {"5:1"});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 1");
  EXPECT_EQ(s->row(4), "row 5") << s->dump();
  EXPECT_EQ(s->row(5), "") << s->dump();
  EXPECT_EQ(s->row(6), "Invalid drive specified") << s->dump();
  EXPECT_EQ(s->cursor(), (harness::CursorPos{8, 0}));
}

TEST_F(TarnTerminal, AdapterDecidesColourAndFrames) {
  // Option j gives plain output on a colour adapter; on a monochrome one it
  // has no effect and the banner stays composed. The plain banner's text
  // starts one column further right.
  const struct {
    const char* adapter;
    const char* options;
    int banner_col;
  } cases[] = {
      {"vga", "-j", 29},  {"ega", "-j", 29}, {"cga", "-j", 29},
      {"mcga", "-j", 29}, {"mda", "-j", 28}, {"vgamono", "-j", 28},
      {"herc", "-j", 28}, {"vga", "-k", 29}, {"cga", "-c", 28},
  };
  for (const auto& c : cases) {
    harness::PtyOptions options;
    options.env["DOSADAPTER"] = c.adapter;
    auto s = start("tarn", {c.options}, 25, options);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->wait_exit().describe(), "exit 0") << c.adapter;
    auto found = s->screen().find("TARN.EXE - Version 1.67");
    ASSERT_TRUE(found) << c.adapter << s->dump();
    EXPECT_EQ(found->col, c.banner_col) << c.adapter << " " << c.options;
  }
}

TEST_F(TarnTerminal, PlainPauseEscEndsWithCode1) {
  auto s = start("tarn", {"-?"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
  ASSERT_TRUE(s->send_key(Key::Escape));
  EXPECT_EQ(s->wait_exit().describe(), "exit 1");
  EXPECT_TRUE(s->screen().contains("   -r *     Reverse normal sort order."));
  EXPECT_FALSE(s->screen().contains("NOTE: items")) << "nothing after the Esc";
}

TEST_F(TarnTerminal, RedirectedHelpNeverWaits) {
  // Standard output to a pipe is no page to read, even with the terminal
  // there: no prompt, no wait, and the terminal is not touched.
  harness::PtyOptions options;
  options.stdout_to = Redirect::pipe();
  auto s = start("tarn", {"-?"}, 25, options);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  const std::string& out = s->captured_stdout();
  EXPECT_EQ(out.find(kPause), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 48), "NOTE: items with a * after the flag are TOGGLES\n");
  EXPECT_EQ(s->terminal_output(), "");
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
}

TEST_F(TarnTerminal, PlainHelpOnTheTerminalStaysInOrder) {
  // The help goes to standard output, here the terminal itself. On 40 rows it
  // does not pause; the cursor ends below it.
  auto tall = start("tarn", {"-?"}, 40);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->wait_exit().describe(), "exit 0");
  // Cleared first: the banner's empty line, the banner, then the 35 lines.
  EXPECT_EQ(tall->row(1), std::string(29, ' ') + "TARN.EXE - Version 1.67") << tall->dump();
  EXPECT_EQ(tall->row(3), "USAGE:  TARN <filespecs> -options or /options !<exclusions>");
  EXPECT_EQ(tall->row(36), "NOTE: items with a * after the flag are TOGGLES");
  EXPECT_EQ(tall->cursor(), (harness::CursorPos{37, 0})) << tall->dump();

  // On 25 rows it pauses after line 22, and goes on below the prompt.
  auto s = start("tarn", {"-?"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
  ASSERT_TRUE(s->send_key(Key::Enter));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  // 38 lines and the cursor's row: the last 25 are in view.
  EXPECT_EQ(s->row(9), "   -3 *     Displays data in 43/50 lines, then return to 25.") << s->dump();
  EXPECT_EQ(s->row(10), kPause) << s->dump();
  EXPECT_EQ(s->row(23), "NOTE: items with a * after the flag are TOGGLES") << s->dump();
  EXPECT_EQ(s->cursor(), (harness::CursorPos{24, 0})) << s->dump();
}

TEST_F(TarnTerminal, PlainOutputBelowEarlierTextAndTheCursorAfterIt) {
  // Started by a shell below two lines of its output, without clearing: the
  // plain banner and the error follow them, and the cursor ends after both.
  harness::PtyOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "echo one; echo two; \"$TARN_PROGRAM\" -kc q:x; echo \"code $?\""};
  options.cwd = drive_.path();
  options.env["TARN_PROGRAM"] = harness::built_program("tarn");
  options.env["DOSDRIVES"] = drive_.dosdrives('C');
  options.env["TARN"] = std::nullopt;
  auto s = e2e::start_session(options);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  const std::vector<std::string> expected = {
      "one", "two", "error in path q:x", "", "Invalid drive specified", "", "code 1", ""};
  for (size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(s->row(static_cast<int>(row)), expected[row]) << s->dump();
  }
}

TEST_F(TarnTerminal, FiftyLinesThenBackTo25WithAPrompt) {
  // VGA has no 43-line mode, so option 3 gives 50 lines and asks at the end.
  auto s = start("tarn_compose_driver", {"60", "-3p"}, 50);
  ASSERT_TRUE(s);
  const std::string back = "Press any key to return to 25-line mode...";
  ASSERT_TRUE(s->wait_for_text(back)) << s->dump();
  ASSERT_TRUE(s->settle());
  EXPECT_EQ(s->row(48), "row 60") << s->dump();
  ASSERT_TRUE(s->send("x"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_FALSE(s->screen().contains(back)) << s->dump();
  // The last 24 rows of output stay in view above the cursor's row.
  EXPECT_EQ(s->row(0), "row 37") << s->dump();
  EXPECT_EQ(s->row(23), "row 60") << s->dump();
  EXPECT_EQ(s->cursor(), (harness::CursorPos{24, 0}));

  // Plain output asks on standard output.
  auto plain = start("tarn", {"-?", "-3"}, 50);
  ASSERT_TRUE(plain);
  ASSERT_TRUE(plain->wait_for_text(back)) << plain->dump();
  EXPECT_TRUE(plain->screen().contains("NOTE: items with a * after the flag are TOGGLES"));
  EXPECT_FALSE(plain->screen().contains(kPause)) << "50 rows: the help does not pause";
  ASSERT_TRUE(plain->send("x"));
  EXPECT_EQ(plain->wait_exit().describe(), "exit 0");

  // Esc at a plain pause goes back to 25 lines without asking, and ends with 1.
  auto esc = start("tarn", {"-v?3"}, 50);
  ASSERT_TRUE(esc);
  ASSERT_TRUE(esc->wait_for_text(kPause)) << esc->dump();
  ASSERT_TRUE(esc->send_key(Key::Escape));
  EXPECT_EQ(esc->wait_exit().describe(), "exit 1");
  EXPECT_FALSE(esc->screen().contains(back)) << esc->dump();

  // Option 5 stays in 50 lines: no prompt.
  auto stay = start("tarn_compose_driver", {"60", "-5p"}, 50);
  ASSERT_TRUE(stay);
  EXPECT_EQ(stay->wait_exit().describe(), "exit 0");
  EXPECT_FALSE(stay->screen().contains(back));
}

}  // namespace
