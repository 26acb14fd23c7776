#include "tarn/compose.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/pc.h"
#include "screen/testing.h"
#include "settings/defaults.h"

namespace tarn {
namespace {

using settings::OPT_PAUSE;

constexpr uint8_t kFrame = 0x01;   // default frame_color
constexpr uint8_t kNormal = 0x02;  // default normal_color
constexpr uint8_t kUntouched = 0x07;

// An 80x25 VGA screen without a terminal, the composer on the four-column
// template, starting at row `row`.
class ComposeTest : public testing::Test {
 protected:
  void SetUp() override {
    screen::reset_for_tests(screen::Adapter::VgaColor);
    lister_ = make_lister(settings::default_settings());
    lister_.options &= static_cast<uint16_t>(~OPT_PAUSE);
    lister_.display.columns = 4;
  }
  void start_at(int row) {
    screen::set_cursor(row, 0);
    compose_line(lister_, "", 0, COMPOSE_START);
  }
  std::string row_text(int row) { return screen::video().row_text(row); }
  uint8_t attr(int row, int col) { return screen::video().cell(row, col).attr; }

  Lister lister_;
};

TEST_F(ComposeTest, BannerRowCopiesTheTextAndOneCellMore) {
  lister_.display.columns = 0;
  start_at(3);
  compose_line(lister_, "", 27, COMPOSE_SKIP);
  compose_line(lister_, " TARN.EXE - Version 1.67 ", 0x13, COMPOSE_END);
  EXPECT_EQ(row_text(3), std::string(27, ' ') + " TARN.EXE - Version 1.67 " + std::string(28, ' '));
  EXPECT_EQ(attr(3, 0), kFrame);
  EXPECT_EQ(attr(3, 26), kFrame);
  EXPECT_EQ(attr(3, 27), 0x13);
  EXPECT_EQ(attr(3, 51), 0x13);
  EXPECT_EQ(attr(3, 52), kFrame);      // cur_col + 1 cells are copied
  EXPECT_EQ(attr(3, 53), kUntouched);  // the rest of the row keeps what it showed
  EXPECT_EQ(lister_.display.cur_row, 4);
  EXPECT_EQ(lister_.display.cur_col, 0);
  EXPECT_EQ(lister_.display.page_lines, 1);
  // The cursor follows the output, at the start of the row after it, where a
  // terminal that is resized keeps what is above.
  EXPECT_EQ(screen::bios().cursor_row, 4);
  EXPECT_EQ(screen::bios().cursor_col, 0);
}

TEST_F(ComposeTest, TextThatDoesNotFitMovesToTheNextRow) {
  start_at(0);
  compose_line(lister_, std::string(70, 'a'), 0x05, COMPOSE_PUT);
  compose_line(lister_, std::string(20, 'b'), 0x06, COMPOSE_END);
  // Row 0: the 70 characters and the cell after them (a template blank).
  EXPECT_EQ(row_text(0).substr(0, 71), std::string(70, 'a') + " ");
  EXPECT_EQ(attr(0, 70), kFrame);
  EXPECT_EQ(attr(0, 71), kUntouched);
  EXPECT_EQ(row_text(1).substr(0, 20), std::string(20, 'b'));
  EXPECT_EQ(lister_.display.cur_row, 2);
  EXPECT_EQ(lister_.display.page_lines, 2);
}

TEST_F(ComposeTest, FullWidthRowAndEmptyEnds) {
  start_at(0);
  compose_line(lister_, std::string(80, 'x'), 0x05, COMPOSE_END);
  EXPECT_EQ(row_text(0), std::string(80, 'x'));
  EXPECT_EQ(lister_.display.cur_row, 1);
  EXPECT_EQ(lister_.display.cur_col, 0);
  // An empty text on an empty row produces nothing.
  compose_line(lister_, "", 0x05, COMPOSE_END);
  compose_line(lister_, "", 0x05, COMPOSE_END);
  EXPECT_EQ(lister_.display.cur_row, 1);
  EXPECT_EQ(lister_.display.page_lines, 1);
  // A text longer than the row shows an empty row first.
  compose_line(lister_, "y", 0x05, COMPOSE_PUT);
  compose_line(lister_, std::string(80, 'z'), 0x05, COMPOSE_PUT);
  EXPECT_EQ(row_text(1).substr(0, 2), "y ");
  compose_line(lister_, "", 0x05, COMPOSE_END);
  EXPECT_EQ(row_text(2), std::string(80, 'z'));
}

TEST_F(ComposeTest, SkipBackShowsTheTemplateSeparators) {
  start_at(5);
  compose_line(lister_, "", 82, COMPOSE_SKIP);
  compose_line(lister_, "", 79 - lister_.display.cur_col, COMPOSE_SKIP);
  EXPECT_EQ(lister_.display.cur_col, 79);
  compose_line(lister_, "", 0, COMPOSE_END);
  const std::string row = row_text(5);
  EXPECT_EQ(row, std::string(19, ' ') + "│" + std::string(19, ' ') + "│" + std::string(19, ' ') +
                     "│" + std::string(20, ' '));
  for (int col = 0; col < 80; ++col) EXPECT_EQ(attr(5, col), kFrame) << col;
}

TEST_F(ComposeTest, BottomRowScrollsAndTheRowStays) {
  start_at(24);
  compose_line(lister_, "first", 0x05, COMPOSE_END);
  compose_line(lister_, "second", 0x05, COMPOSE_END);
  EXPECT_EQ(lister_.display.cur_row, 24);
  EXPECT_EQ(row_text(22).substr(0, 5), "first");
  EXPECT_EQ(row_text(23).substr(0, 6), "second");
  EXPECT_EQ(row_text(24), std::string(80, ' '));
  EXPECT_EQ(attr(24, 0), lister_.display.start_attr);
}

TEST_F(ComposeTest, PauseAfterEveryScreenLessOneRows) {
  lister_.options |= OPT_PAUSE;
  const std::string prompt = "Press any key to continue (or ESC to exit)";
  start_at(0);
  screen::push_key_for_tests(0x3920);  // blank
  for (int i = 0; i < 23; ++i) compose_line(lister_, "row", 0x05, COMPOSE_END);
  EXPECT_EQ(row_text(22).substr(0, 3), "row");
  EXPECT_NE(row_text(23).substr(0, prompt.size()), prompt);
  compose_line(lister_, "row", 0x05, COMPOSE_END);
  // The prompt is in the row the composer fills next, the cursor after it.
  EXPECT_EQ(lister_.display.cur_row, 24);
  EXPECT_EQ(row_text(24).substr(0, prompt.size()), prompt);
  EXPECT_EQ(attr(24, 0), kNormal);
  EXPECT_EQ(screen::bios().cursor_row, 24);
  EXPECT_EQ(screen::bios().cursor_col, 43);
  EXPECT_FALSE(screen::key_ready());  // the key was taken

  // An extended key continues like any other and leaves nothing behind.
  screen::push_key_for_tests(0x3B00);  // F1
  for (int i = 0; i < 23; ++i) compose_line(lister_, "more", 0x05, COMPOSE_END);
  EXPECT_TRUE(screen::key_ready());
  compose_line(lister_, "more", 0x05, COMPOSE_END);
  EXPECT_FALSE(screen::key_ready());
  EXPECT_EQ(row_text(24).substr(0, prompt.size()), prompt);
  EXPECT_EQ(lister_.display.page_lines, 48);
}

}  // namespace
}  // namespace tarn
