// The PC screen on a real terminal: characters and colours in their cells,
// console windows, frames, and kit windows that give back what they covered.
#include <gtest/gtest.h>

#include "tests/e2e/foundation_demo.h"

namespace foundation {
namespace {

using harness::Redirect;

std::string padded(const std::string& text, size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

TEST(FoundationScreen, ColoursAndCharactersLandInTheirCells) {
  harness::PtyOptions options;
  options.stdout_to = Redirect::pipe();
  auto s = start_demo({"colors"}, options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("READY")) << s->dump();
  ASSERT_TRUE(s->settle());

  // PC colours are BGR, ANSI colours RGB; bright foregrounds are 8-15.
  struct Case {
    int row, col;
    const char* expected;
  } cases[] = {
      {0, 0, "'A' fg=4 bg=0"},        // 0x01 blue
      {0, 1, "'B' fg=3 bg=0"},        // 0x06 brown
      {0, 2, "'C' fg=11 bg=0"},       // 0x0E yellow
      {0, 3, "'D' fg=15 bg=4"},       // 0x1F bright white on blue
      {0, 4, "'E' fg=9 bg=0 blink"},  // 0x8C blinking bright red
      {0, 5, "'F' fg=7 bg=1"},        // 0x47 grey on red
      {0, 6, "'☺' fg=7 bg=0"},        // code 0x01 is a glyph, not a control
      {0, 7, "'│' fg=7 bg=0"},        // 0xB3
      {0, 8, "'G' fg=5 bg=6"},        // 0x35 magenta on cyan
      {0, 9, "'H' fg=0 bg=7"},        // 0x70
      {1, 0, "'X' fg=10 bg=2"},       // poked through the raw bytes
      {1, 1, "'Y' fg=10 bg=2"},
      {4, 10, "'l' fg=11 bg=4"},       // console window in yellow on blue
      {7, 29, "' ' fg=11 bg=4"},       // its cleared bottom-right corner
      {4, 40, "'A' fg=15 bg=2"},       // 0x2F through con_text_attr
      {9, 0, "'B' fg=11 bg=0 blink"},  // colour 16 + 14
      {9, 5, "'H' fg=9 bg=0"},         // red with high video
      {11, 40, "'┌' fg=11 bg=4"},      // scr_box style 0
      {11, 50, "'─' fg=11 bg=4"},
      {11, 60, "'┐' fg=11 bg=4"},
      {12, 40, "'│' fg=11 bg=4"},
      {14, 40, "'└' fg=11 bg=4"},
      {14, 60, "'┘' fg=11 bg=4"},
      {16, 0, "'K' fg=15 bg=1"},  // scr_put_text 0x4F
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s->cell(c.row, c.col).describe(), c.expected) << "cell " << c.row << "," << c.col;
  }

  EXPECT_EQ(s->row(0), "ABCDEF☺│GH");
  // The four-row window scrolled its first line away; the ten-column window
  // wrapped; nothing outside either changed.
  const std::string left(10, ' ');
  const std::string gap(10, ' ');
  EXPECT_EQ(s->row(3), "");
  EXPECT_EQ(s->row(4), left + padded("line 2", 20) + gap + "ABCDEFGHIJ");
  EXPECT_EQ(s->row(5), left + padded("line 3", 20) + gap + "KLMN");
  EXPECT_EQ(s->row(6), left + "line 4");
  EXPECT_EQ(s->row(7), left + "line 5");
  EXPECT_EQ(s->row(8), "");
  EXPECT_EQ(s->row(9), "BlinkHigh   42   3.142");
  EXPECT_EQ(s->row(12), std::string(40, ' ') + "│" + std::string(19, ' ') + "│");
  EXPECT_EQ(s->row(16), "Kit text");
  EXPECT_EQ(s->row(17), "░▒▓█ äö");
  EXPECT_EQ(s->row(19), "READY");
  EXPECT_FALSE(s->screen().alt_screen()) << "the main screen keeps the last picture";

  // The last picture stays after the end; only the results went to stdout.
  ASSERT_TRUE(s->send("x"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_EQ(s->row(0), "ABCDEF☺│GH");
  EXPECT_EQ(s->row(16), "Kit text");
  EXPECT_EQ(s->cursor(), (harness::CursorPos{20, 0})) << "on a fresh line below the picture";
  EXPECT_EQ(s->captured_stdout(), "colors done\n");
}

TEST(FoundationScreen, SmallTerminalShowsTheTopLeftAndResizeRedraws) {
  harness::PtyOptions options;
  options.rows = 12;
  options.cols = 40;
  auto s = start_demo({"colors"}, options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("ABCDEF")) << s->dump();
  ASSERT_TRUE(s->settle());
  EXPECT_EQ(s->row(0), "ABCDEF☺│GH");
  EXPECT_EQ(s->row(4), std::string(10, ' ') + "line 2") << "cut at the terminal's edge";
  EXPECT_EQ(s->row(9), "BlinkHigh   42   3.142");
  EXPECT_TRUE(s->screen().scrollback().empty()) << "nothing drawn below the last row";

  s->resize(25, 80);
  ASSERT_TRUE(s->wait_for_text("READY")) << s->dump();
  ASSERT_TRUE(s->settle());
  EXPECT_EQ(s->row(4),
            std::string(10, ' ') + padded("line 2", 20) + std::string(10, ' ') + "ABCDEFGHIJ");
  EXPECT_EQ(s->row(16), "Kit text");
  ASSERT_TRUE(s->send("x"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
}

TEST(FoundationScreen, TerminalsOfAnySizeWork) {
  // 0x0 is a pty that reports no size, as in some containers.
  const harness::CursorPos sizes[] = {{0, 0}, {1, 1}, {3, 10}, {60, 200}};
  for (const harness::CursorPos& size : sizes) {
    SCOPED_TRACE(std::to_string(size.row) + "x" + std::to_string(size.col));
    harness::PtyOptions options;
    options.rows = size.row;
    options.cols = size.col;
    auto s = start_demo({"colors"}, options);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("A")) << s->dump();
    ASSERT_TRUE(s->settle());
    EXPECT_EQ(s->cell(0, 0).describe(), "'A' fg=4 bg=0");
    ASSERT_TRUE(s->send("x"));
    EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  }
}

TEST(FoundationScreen, MonochromeAdaptersShowNoColours) {
  for (auto env :
       {harness::EnvChanges{{"NO_COLOR", "1"}}, harness::EnvChanges{{"DOSADAPTER", "mda"}}}) {
    SCOPED_TRACE(env.begin()->first);
    harness::PtyOptions options;
    options.env = env;
    auto s = start_demo({"colors"}, options);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("READY")) << s->dump();
    ASSERT_TRUE(s->settle());
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        harness::ScreenCell cell = s->cell(r, c);
        ASSERT_TRUE(cell.fg == harness::kDefaultColor && cell.bg == harness::kDefaultColor)
            << "cell " << r << "," << c << ": " << cell.describe();
      }
    }
    EXPECT_TRUE(s->cell(0, 9).reverse) << "0x70 is inverse video";
    EXPECT_EQ(s->row(0), "ABCDEF☺│GH");
    ASSERT_TRUE(s->send("x"));
    EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  }
}

TEST(FoundationScreen, WindowSavesAndRestoresWhatItCovers) {
  auto s = start_demo({"window"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) << s->dump();
  ASSERT_TRUE(s->settle());
  const std::vector<std::string> before = all_cells(*s);
  const size_t whole_picture_bytes = s->terminal_output().size();
  EXPECT_EQ(s->cell(6, 12).describe(), "'S' fg=7 bg=1") << "the filled screen";

  ASSERT_TRUE(s->send("a"));
  ASSERT_TRUE(s->wait_for_text("Press a key")) << s->dump();
  ASSERT_TRUE(s->settle());
  EXPECT_EQ(s->cell(5, 10).describe(), "'┌' fg=15 bg=4");
  EXPECT_EQ(s->cell(12, 50).describe(), "'┘' fg=15 bg=4");
  EXPECT_EQ(s->cell(6, 11).describe(), "' ' fg=7 bg=4") << "blanked inside";
  harness::CursorPos text = *s->screen().find("Press a key");
  EXPECT_GT(text.row, 5);
  EXPECT_LT(text.row, 12);
  EXPECT_NEAR(text.col, 11 + (39 - 11) / 2, 1) << "centred on the inside";
  EXPECT_EQ(s->cell(text.row, text.col).describe(), "'P' fg=11 bg=4");
  EXPECT_EQ(s->cell(4, 10).describe(), before[4 * 80 + 10]) << "just outside the frame";

  const size_t window_shown_bytes = s->terminal_output().size();
  ASSERT_TRUE(s->send("z"));
  ASSERT_TRUE(s->wait_until([&] { return !s->screen().contains("Press a key"); }));
  ASSERT_TRUE(s->settle());
  // Only the cells under the window change, so far less than the whole
  // picture goes to the terminal.
  EXPECT_LT(s->terminal_output().size() - window_shown_bytes, whole_picture_bytes / 3);
  const std::vector<std::string> after = all_cells(*s);
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i], before[i]) << "cell " << i / 80 << "," << i % 80 << "\n" << s->dump();
  }
  ASSERT_TRUE(s->send("q"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
}

}  // namespace
}  // namespace foundation
