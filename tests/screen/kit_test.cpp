#include "screen/kit.h"

#include <gtest/gtest.h>

#include "screen/console.h"
#include "screen/key_decoder.h"
#include "screen/pc.h"
#include "screen/testing.h"

namespace screen {
namespace {

void push_keys(std::initializer_list<uint16_t> codes) {
  for (uint16_t k : codes) push_key_for_tests(k);
}

class Kit : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_for_tests();
    scr_video_init();
  }
  // Columns [from, from + n) of a row as UTF-8.
  static std::string slice(int row, int from, int n) {
    VideoBuffer one(1, n);
    for (int c = 0; c < n; ++c) one.set(0, c, video().cell(row, from + c));
    return one.row_text(0);
  }
  static void fill_pattern() {
    for (int r = 0; r < video().rows(); ++r) {
      for (int c = 0; c < video().cols(); ++c) {
        video().set(r, c,
                    Cell{static_cast<uint8_t>('A' + (r + c) % 26),
                         static_cast<uint8_t>((r * 7 + c) & 0x7F)});
      }
    }
  }
};

TEST_F(Kit, BoxStyles) {
  const char* expected[6][3] = {
      {"┌──┐", "│  │", "└──┘"}, {"╔══╗", "║  ║", "╚══╝"}, {"╓──╖", "║  ║", "╙──╜"},
      {"╒══╕", "│  │", "╘══╛"}, {"▄▄▄▄", "▌  ▐", "▀▀▀▀"}, {"    ", "    ", "    "},
  };
  for (int style = 0; style < 6; ++style) {
    video().fill(0, 0, 2, 3, Cell{' ', 0x07});
    video().fill(0, 0, 0, 3, Cell{'x', 0x07});  // style 5 must overwrite with blanks
    scr_box(0, 0, 2, 3, style, 0x1F);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(slice(r, 0, 4), expected[style][r]) << style;
    EXPECT_EQ(video().cell(0, 0).attr, 0x1F);
    EXPECT_EQ(video().cell(1, 1).attr, 0x07);  // the inside is left alone
  }
  video().fill(0, 0, 2, 3, Cell{' ', 0x07});
  scr_box(0, 0, 2, 3, 6, 0x1F);  // no such style: nothing drawn
  EXPECT_EQ(slice(0, 0, 4), "    ");
}

TEST_F(Kit, WindowsSaveAndRestoreWhatTheyCover) {
  fill_pattern();
  VideoBuffer before = video();
  set_cursor(20, 30);
  int first = scr_window_open(2, 4, 6, 20, 1, 0x13, 0x70);
  ASSERT_NE(first, 0);
  EXPECT_EQ(slice(2, 4, 17), "╔═══════════════╗");
  EXPECT_EQ(slice(3, 4, 17), "║               ║");
  EXPECT_EQ(slice(6, 4, 17), "╚═══════════════╝");
  EXPECT_EQ(video().cell(4, 10).attr, 0x70);
  EXPECT_EQ(bios().cursor_row, 3);  // first inside cell
  EXPECT_EQ(bios().cursor_col, 5);
  // Centred: inside width 15, text length 4: starts at inside column 7 - 2 = 5.
  scr_window_centre(1, 0x0C, "Y/N?");
  EXPECT_EQ(slice(4, 4, 17), "║     Y/N?      ║");

  int second = scr_window_open(5, 10, 9, 30, 0, 0x1F, 0x00);
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first);
  scr_window_close();
  EXPECT_EQ(slice(4, 4, 17), "║     Y/N?      ║");  // the first window is back whole
  scr_window_close();
  for (int r = 0; r < 25; ++r) {
    ASSERT_EQ(video().row_text(r), before.row_text(r)) << r;
    ASSERT_EQ(video().row_attrs(r), before.row_attrs(r)) << r;
  }
  EXPECT_EQ(bios().cursor_row, 20);
  EXPECT_EQ(bios().cursor_col, 30);
  scr_window_close();  // nothing open: nothing happens
}

TEST_F(Kit, WindowOpenRefusals) {
  EXPECT_EQ(scr_window_open(2, 2, 8, 20, 6, 0x1F, 0x07), 0);  // no such style
  EXPECT_EQ(scr_window_open(2, 2, 8, 20, -1, 0x1F, 0x07), 0);
  EXPECT_EQ(scr_window_open(2, 2, 3, 20, 1, 0x1F, 0x07), 0);    // no inside row
  EXPECT_EQ(scr_window_open(2, 2, 8, 3, 1, 0x1F, 0x07), 0);     // no inside column
  EXPECT_EQ(scr_window_open(20, 2, 25, 20, 1, 0x1F, 0x07), 0);  // off the screen
  EXPECT_EQ(video().cell(2, 2), (Cell{' ', 0x07}));             // nothing drawn
  EXPECT_NE(scr_window_open(2, 2, 4, 4, 1, 0x1F, 0x07), 0);     // a 1x1 inside is enough
}

TEST_F(Kit, CentredTextStaysInsideTheWindow) {
  ASSERT_NE(scr_window_open(0, 0, 2, 6, 0, 0x1F, 0x07), 0);  // inside 5x1
  scr_window_centre(0, 0x0E, "abcdefghi");
  EXPECT_EQ(slice(1, 0, 7), "│cdefg│");  // starts at 5/2 - 9/2 = -2
  scr_window_centre(1, 0x0E, "zz");      // no such inside row
  EXPECT_EQ(slice(2, 0, 7), "└─────┘");
}

TEST_F(Kit, WindowGetkeyEchoesPrintableKeysAndWraps) {
  ASSERT_NE(scr_window_open(0, 0, 3, 4, 1, 0x1F, 0x2E), 0);  // inside 3x2
  push_keys({0x1E61, keys::kF1, 0x3062, 0x2E63, 0x2064, keys::kEnter, 0x1265, 0x2166});
  std::vector<int> got;
  for (int i = 0; i < 8; ++i) got.push_back(scr_window_getkey());
  EXPECT_EQ(got, (std::vector<int>{'a', keys::kF1, 'b', 'c', 'd', 13, 'e', 'f'}));
  // "abc" filled the first row and "def" the second; the cursor then passed
  // the last inside cell, so the inside scrolled up one row.
  EXPECT_EQ(slice(1, 1, 3), "def");
  EXPECT_EQ(slice(2, 1, 3), "   ");
  EXPECT_EQ(video().cell(1, 1).attr, 0x2E);
}

TEST_F(Kit, SetLinesAnswersByAdapterAndTerminal) {
  struct Case {
    Adapter adapter;
    int lines;
    int answer;
  };
  const Case cases[] = {
      {Adapter::VgaColor, 50, 0},  {Adapter::VgaColor, 43, 1}, {Adapter::VgaMono, 50, 0},
      {Adapter::EgaColor, 43, 0},  {Adapter::EgaColor, 50, 1}, {Adapter::EgaMono, 43, 0},
      {Adapter::Cga, 43, 1},       {Adapter::Cga, 50, 1},      {Adapter::Mda, 43, 1},
      {Adapter::McgaColor, 50, 1}, {Adapter::Hercules, 50, 1}, {Adapter::Cga, 25, 0},
      {Adapter::Mda, 25, 0},       {Adapter::VgaColor, 30, 2}, {Adapter::Cga, 0, 2},
  };
  for (const Case& c : cases) {
    reset_for_tests(c.adapter);
    set_terminal_size_for_tests(60, 132);
    scr_video_init();
    EXPECT_EQ(scr_set_lines(c.lines), c.answer) << int(c.adapter) << " " << c.lines;
    int rows = c.answer == 0 ? c.lines : 25;
    EXPECT_EQ(video().rows(), rows);
    EXPECT_EQ(scr_info().rows, rows);
  }
  // A terminal too short for the mode refuses it, as an adapter without it would.
  reset_for_tests(Adapter::VgaColor);
  set_terminal_size_for_tests(40, 80);
  EXPECT_EQ(scr_set_lines(50), 1);
  EXPECT_EQ(video().rows(), 25);
}

TEST_F(Kit, SetLinesKeepsTheTopRows) {
  set_terminal_size_for_tests(50, 80);
  video().set(10, 3, Cell{'k', 0x1E});
  ASSERT_EQ(scr_set_lines(50), 0);
  video().set(45, 0, Cell{'z', 0x07});
  EXPECT_EQ(video().cell(10, 3), (Cell{'k', 0x1E}));
  ASSERT_EQ(scr_set_lines(25), 0);
  EXPECT_EQ(video().rows(), 25);
  EXPECT_EQ(video().cell(10, 3), (Cell{'k', 0x1E}));
}

TEST_F(Kit, VideoInitAndMonoMapping) {
  EXPECT_EQ(scr_video_init(), 11);
  EXPECT_EQ(scr_info().video_segment, 0xB800);
  EXPECT_FALSE(scr_info().mono_mapping);
  scr_put_text(0, 0, 0x31, "c");
  EXPECT_EQ(video().cell(0, 0).attr, 0x31);  // colour: as given

  reset_for_tests(Adapter::Mda);
  EXPECT_EQ(scr_video_init(), 1);
  EXPECT_EQ(scr_info().video_segment, 0xB000);
  EXPECT_TRUE(scr_info().mono);
  EXPECT_TRUE(scr_info().mono_mapping);
  EXPECT_EQ(scr_adapter_type(), 1);
  struct Case {
    uint8_t attr;
    uint8_t shown;
  };
  const Case cases[] = {
      {0x07, 0x07}, {0x1E, 0x0F}, {0x31, 0x70}, {0x6E, 0x78}, {0x20, 0x70},
      {0x08, 0x07}, {0x8C, 0x8F}, {0x13, 0x07}, {0x4F, 0x0F}, {0xF0, 0xF0},
  };
  int col = 0;
  for (const Case& c : cases) {
    scr_put_text(1, col, c.attr, "ab");
    EXPECT_EQ(video().cell(1, col).attr, c.shown) << std::hex << int(c.attr);
    EXPECT_EQ(video().cell(1, col + 1).attr, c.shown);
    col += 2;
  }
  EXPECT_EQ(slice(1, 0, 4), "abab");
}

TEST_F(Kit, ClearUsesTheAttributeUnderTheCursor) {
  fill_pattern();
  set_cursor(3, 9);
  uint8_t attr = video().cell(3, 9).attr;
  scr_clear();
  EXPECT_EQ(video().row_text(24), std::string(80, ' '));
  EXPECT_EQ(video().row_attrs(0), std::vector<uint8_t>(80, attr));
  EXPECT_EQ(bios().cursor_row, 0);
  EXPECT_EQ(bios().cursor_col, 0);
  scr_put_char(2, 79, 0x4E, 0xDB);
  EXPECT_EQ(video().cell(2, 79), (Cell{0xDB, 0x4E}));
  EXPECT_EQ(bios().cursor_col, 0);  // the cursor does not move
}

TEST_F(Kit, GetChoice) {
  set_cursor(5, 10);
  push_keys({0x2D78, keys::kUp, 0x3062});
  EXPECT_EQ(scr_get_choice("ABC", 0), 'B');
  EXPECT_EQ(slice(5, 10, 2), "b ");  // echoed at the cursor, which moved on
  EXPECT_EQ(bios().cursor_col, 11);

  push_key_for_tests(keys::kEsc);
  EXPECT_EQ(scr_get_choice("ABC", 'c'), 0);
  push_key_for_tests(keys::kEnter);
  EXPECT_EQ(scr_get_choice("ABC", 'c'), 'C');
  push_key_for_tests(keys::kEnter);
  EXPECT_EQ(scr_get_choice("0123 ", 27), 27);  // Enter acting as Esc
  // Without a terminal and without a default: the answer that changes nothing.
  EXPECT_EQ(scr_get_choice("YN", 0), 0);
}

}  // namespace
}  // namespace screen
