#include "screen/console.h"

#include <gtest/gtest.h>

#include "screen/key_decoder.h"
#include "screen/layer_state.h"
#include "screen/pc.h"
#include "screen/testing.h"

namespace screen {
namespace {

void push_keys(std::initializer_list<uint16_t> codes) {
  for (uint16_t k : codes) push_key_for_tests(k);
}

class Console : public ::testing::Test {
 protected:
  void SetUp() override { reset_for_tests(); }
  static std::string row(int r) { return video().row_text(r); }
  static std::string cols(int r, int from, int n) {
    std::string out;
    for (int c = from; c < from + n; ++c) out += static_cast<char>(video().cell(r, c).ch);
    return out;
  }
};

TEST_F(Console, WindowWrapsAndScrollsInsideItself) {
  video().fill(0, 0, 24, 79, Cell{'.', 0x07});
  con_window(3, 2, 6, 4);  // 4 columns, 3 rows
  con_text_attr(0x1E);
  con_write("abcdefghijklmnopq");
  EXPECT_EQ(cols(0, 0, 8), "........");  // above the window
  EXPECT_EQ(cols(1, 0, 8), "..ijkl..");
  EXPECT_EQ(cols(2, 0, 8), "..mnop..");
  EXPECT_EQ(cols(3, 0, 8), "..q   ..");
  EXPECT_EQ(cols(4, 0, 8), "........");  // below the window
  // The row scrolled in takes the current attribute.
  EXPECT_EQ(video().cell(3, 5).attr, 0x1E);
  EXPECT_EQ(video().cell(3, 6).attr, 0x07);
  EXPECT_EQ(con_where_x(), 2);
  EXPECT_EQ(con_where_y(), 3);
}

TEST_F(Console, ControlCharacters) {
  con_write("ab\rX\nY");
  con_write("\b\b\bZ");  // backspace stops at the window's left edge
  EXPECT_EQ(row(0).substr(0, 3), "Xb ");
  EXPECT_EQ(row(1).substr(0, 3), "ZY ");
  EXPECT_EQ(con_where_x(), 2);
  EXPECT_EQ(con_where_y(), 2);
  con_newline();
  EXPECT_EQ(con_where_x(), 1);
  EXPECT_EQ(con_where_y(), 3);
}

TEST_F(Console, GotoClearAndClearToEndOfLine) {
  video().fill(0, 0, 24, 79, Cell{'#', 0x07});
  con_window(11, 6, 20, 8);
  con_goto(11, 1);  // outside the 10-column window: ignored
  EXPECT_EQ(con_where_x(), 1);
  con_goto(4, 2);
  con_text_background(4);
  con_clear_eol();
  EXPECT_EQ(cols(6, 8, 14), "#####       ##");
  EXPECT_EQ(video().cell(6, 13).attr, 0x47);
  con_clear();
  EXPECT_EQ(cols(5, 9, 12), "#          #");
  EXPECT_EQ(cols(7, 9, 12), "#          #");
  EXPECT_EQ(video().row_attrs(7)[10], 0x47);
  EXPECT_EQ(con_where_x(), 1);
  EXPECT_EQ(con_where_y(), 1);
}

TEST_F(Console, ColourOperations) {
  struct Step {
    void (*op)();
    uint8_t attr;
  };
  const Step steps[] = {
      {[] { con_text_color(14); }, 0x0E},
      {[] { con_text_background(1); }, 0x1E},
      {[] { con_text_color(16 + 4); }, 0x94},  // bits 4-7 set: blinking red
      {[] { con_text_color(2); }, 0x12},       // blink goes with a plain colour
      {[] { con_high_video(); }, 0x1A},
      {[] { con_text_background(15); }, 0x7A},  // background keeps three bits
      {[] { con_text_attr(0xCF); }, 0xCF},
  };
  for (const Step& s : steps) {
    s.op();
    EXPECT_EQ(con_current_attr(), s.attr);
  }
}

TEST_F(Console, NumbersRightAligned) {
  con_write_int(42, 5);
  con_write_int(-7);
  con_write_int(123456, 2);
  con_write_real(3.14159, 8, 3);
  con_write_real(-0.5, 0, 1);
  EXPECT_EQ(row(0).substr(0, 27), "   42-7123456   3.142-0.5  ");
}

TEST_F(Console, ReadLineEditsAndEchoes) {
  push_keys({0x1E61, 0x3062, keys::kBackspace, 0x2E63, keys::kF1, 0x0001, keys::kEnter});
  EXPECT_EQ(con_read_line(), "ac");
  EXPECT_EQ(row(0).substr(0, 4), "ac  ");
  EXPECT_EQ(con_where_y(), 2);  // Enter ends the line

  push_keys({0x2D78, 0x1579, keys::kEsc, 0x2C7A, keys::kEnter});
  EXPECT_EQ(con_read_line(), "z");
  EXPECT_EQ(row(1).substr(0, 3), "z  ");

  // Without a terminal nobody types: an empty line at once.
  EXPECT_EQ(con_read_line(), "");
}

TEST_F(Console, ReadKeyGivesExtendedKeysInTwoParts) {
  push_key_for_tests(keys::kF1);
  push_key_for_tests(0x1E61);
  EXPECT_TRUE(con_key_pressed());
  EXPECT_EQ(con_read_key(), 0);
  EXPECT_TRUE(con_key_pressed());
  EXPECT_EQ(con_read_key(), 59);
  EXPECT_EQ(con_read_key(), 'a');
  EXPECT_FALSE(con_key_pressed());
}

TEST_F(Console, TextModeWith8x8FontByAdapter) {
  struct Case {
    Adapter adapter;
    int rows;
  };
  for (Case c : {Case{Adapter::VgaColor, 50}, Case{Adapter::EgaColor, 43}, Case{Adapter::Cga, 25},
                 Case{Adapter::VgaMono, 50}, Case{Adapter::Mda, 25}}) {
    reset_for_tests(c.adapter);
    con_window(5, 5, 10, 10);
    con_text_attr(0x4F);
    con_write("x");
    con_text_mode(-1, true);
    EXPECT_EQ(video().rows(), c.rows) << int(c.adapter);
    EXPECT_EQ(video().cols(), 80);
    // Window back to the whole screen, starting colours, screen cleared.
    EXPECT_EQ(con_current_attr(), 0x07);
    EXPECT_EQ(video().cell(4, 4), (Cell{' ', 0x07}));
    con_goto(80, c.rows);
    EXPECT_EQ(con_where_x(), 80);
    EXPECT_EQ(con_where_y(), c.rows);
  }
  con_text_mode(3, false);
  EXPECT_EQ(bios().video_mode, 7);  // a monochrome adapter stays in mode 7
  EXPECT_EQ(video().rows(), 25);
}

TEST_F(Console, RandomStaysInRangeAndRepeatsWithTheSeed) {
  con_seed(99);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    int v = con_random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    first.push_back(v);
  }
  con_seed(99);
  for (int v : first) EXPECT_EQ(con_random(7), v);
  EXPECT_EQ(con_random(0), 0);
}

// A pending Ctrl-Break is taken at the next output: the keys go, "^C" and a
// line break are written, nothing more is, key tests and waits return at once,
// and the run's end gives 255 (the program unwinds to it; nothing exits here).
TEST_F(Console, CtrlBreakAtTheNextOutputEndsTheRunWith255) {
  push_key_for_tests(0x1E61);
  layer().pc.break_pending = true;
  con_write("x");
  EXPECT_TRUE(break_taken());
  EXPECT_EQ(video().cell(0, 0).ch, '^');
  EXPECT_EQ(video().cell(0, 1).ch, 'C');
  EXPECT_EQ(bios().cursor_row, 1);
  EXPECT_EQ(bios().cursor_col, 0);
  EXPECT_TRUE(con_key_pressed());
  EXPECT_EQ(con_read_key(), 13) << "no key wait after the break";
  EXPECT_EQ(finish_program(0), kBreakExitCode);
}

}  // namespace
}  // namespace screen
