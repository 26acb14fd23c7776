/*
 * Checks how setup_display turns the adapter, the terminal and the two option words into the state
 * the listing runs with, and how the frame characters become row templates. Each display test
 * builds a fresh Lister with lister_for, changes what its case needs, calls setup_display once and
 * compares the adjusted option words and display fields. The frame test needs no screen state.
 */
#include "tarn/setup.h"

#include <gtest/gtest.h>

#include "screen/kit.h"
#include "screen/pc.h"
#include "screen/testing.h"
#include "settings/defaults.h"

namespace tarn {
namespace {

using namespace settings;
using screen::Adapter;

// Gives a Lister on a terminal of 80 columns whose option words are exactly the ones passed in,
// replacing the defaults. Screen state is global, so it is reset for each case, and a test that
// wants no terminal must clear the flags after this call.
Lister lister_for(Adapter adapter, uint16_t options, uint16_t options2, int terminal_rows = 25) {
  screen::reset_for_tests(adapter);
  screen::set_terminal_size_for_tests(terminal_rows, 80);
  Lister lister = make_lister(default_settings());
  lister.options = options;
  lister.options2 = options2;
  lister.has_terminal = true;
  lister.listing.out_is_terminal = true;
  return lister;
}

// Every case asks for both ASCII frames and colour, and exactly one of the two survives: the four
// colour adapters keep ASCII and lose colour, the others the reverse. The snow check is expected
// for Cga and McgaColor alone.
TEST(SetupDisplay, AdapterRules) {
  const struct {
    Adapter adapter;
    bool keeps_ascii;
    bool snow_check;
  } cases[] = {
      {Adapter::None, false, false},
      {Adapter::Mda, false, false},
      {Adapter::EgaMono, false, false},
      {Adapter::McgaMono, false, false},
      {Adapter::VgaMono, false, false},
      {Adapter::Hercules, false, false},
      {Adapter::HerculesPlus, false, false},
      {Adapter::HerculesInColor, false, false},
      {Adapter::Cga, true, true},
      {Adapter::EgaColor, true, false},
      {Adapter::McgaColor, true, true},
      {Adapter::VgaColor, true, false},
  };
  for (const auto& c : cases) {
    Lister lister = lister_for(c.adapter, 0x0C58, OPT2_ASCII | OPT2_COLOR);
    setup_display(lister);
    const int code = static_cast<int>(c.adapter);
    EXPECT_EQ(lister.opt2(OPT2_ASCII), c.keeps_ascii) << code;
    EXPECT_EQ(screen::scr_info().snow_check, c.snow_check) << code;
    EXPECT_EQ(lister.display.screen_rows, 25) << code;
    EXPECT_EQ(lister.display.screen_cols, 80) << code;
    EXPECT_EQ(lister.display.restore_rows, 25) << code;
    // Colour goes with ASCII frames; it stays where option j has no effect.
    EXPECT_EQ(lister.opt2(OPT2_COLOR), !c.keeps_ascii) << code;
  }
}

// The terminal has 50 rows here, so the adapter alone sets the limit: 50 lines on the VGA types,
// 43 on EgaColor, and no change from 25 on Cga and Mda. restore_rows remains 25 even where the
// longer mode is to stay.
TEST(SetupDisplay, LineModesByAdapter) {
  const struct {
    Adapter adapter;
    uint16_t options2;
    int rows;
    int restore_rows;
  } cases[] = {
      {Adapter::VgaColor, OPT2_LINES_RETURN, 50, 25},  // 43 refused, 50 set
      {Adapter::VgaColor, OPT2_LINES_STAY, 50, 25},    // restore stays at what it was
      {Adapter::VgaColor, OPT2_LINES_RETURN | OPT2_LINES_STAY, 50, 25},
      {Adapter::EgaColor, OPT2_LINES_RETURN, 43, 25},
      {Adapter::VgaMono, OPT2_LINES_RETURN, 50, 25},
      {Adapter::Cga, OPT2_LINES_RETURN, 25, 25},
      {Adapter::Mda, OPT2_LINES_STAY, 25, 25},
  };
  for (const auto& c : cases) {
    Lister lister = lister_for(c.adapter, 0, c.options2, 50);
    setup_display(lister);
    EXPECT_EQ(lister.display.screen_rows, c.rows) << static_cast<int>(c.adapter);
    EXPECT_EQ(lister.display.restore_rows, c.restore_rows) << static_cast<int>(c.adapter);
  }
  // A terminal without the rows cannot show the mode: nothing changes.
  Lister small = lister_for(Adapter::VgaColor, 0, OPT2_LINES_RETURN, 30);
  setup_display(small);
  EXPECT_EQ(small.display.screen_rows, 25);
}

// OPT_DIRS_FIRST comes with by-extension, not with tree or all files: the second case gets it
// although the tree turns by-extension off again, while the third and fourth, which never had
// by-extension, do not. The search mask is 0x10 by default and 0xF7 with all files, but a tree
// with all files searches with 0x12, which is 0x10 plus the hidden bit 0x02. Losing colour leaves
// the column count as it was.
TEST(SetupDisplay, OptionWordsAdjusted) {
  const struct {
    uint16_t options;
    uint16_t options2;
    bool terminal;
    uint16_t want_options;
    uint16_t want_options2;
    int columns;
    uint8_t search_attrib;
  } cases[] = {
      // By extension: sort by extension and directories first.
      {OPT_SORT_SIZE, OPT2_BY_EXT | OPT2_COLOR, true, OPT_DIRS_FIRST, OPT2_BY_EXT | OPT2_COLOR, 0,
       0x10},
      // Tree: sort by name, by-extension off, directories (and hidden) searched.
      {OPT_TREE | OPT_SORT_DATE | OPT_ALL_FILES, OPT2_BY_EXT, true,
       OPT_TREE | OPT_SORT_NAME | OPT_ALL_FILES | OPT_DIRS_FIRST, 0, 0, 0x12},
      {OPT_TREE, 0, true, OPT_TREE | OPT_SORT_NAME, 0, 0, 0x10},
      {OPT_ALL_FILES | OPT_COLUMNS_6, OPT2_COLOR, true, OPT_ALL_FILES | OPT_COLUMNS_6, OPT2_COLOR,
       6, 0xF7},
      {OPT_COLUMNS_2, 0, true, OPT_COLUMNS_2, 0, 2, 0x10},
      {OPT_COLUMNS_1, 0, true, OPT_COLUMNS_1, 0, 1, 0x10},
      // Help and information are plain; so is everything without a terminal.
      {OPT_HELP | OPT_COLUMNS_4, OPT2_COLOR, true, OPT_HELP | OPT_COLUMNS_4, 0, 4, 0x10},
      {OPT_INFO | OPT_COLUMNS_4, OPT2_COLOR, true, OPT_INFO | OPT_COLUMNS_4, 0, 4, 0x10},
      {OPT_COLUMNS_4, OPT2_COLOR, false, OPT_COLUMNS_4, 0, 4, 0x10},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    Lister lister = lister_for(Adapter::VgaColor, c.options, c.options2);
    // Set after lister_for, which turns has_terminal on.
    lister.has_terminal = c.terminal;
    setup_display(lister);
    EXPECT_EQ(lister.options, c.want_options) << "case " << i;
    EXPECT_EQ(lister.options2, c.want_options2) << "case " << i;
    EXPECT_EQ(lister.display.columns, c.columns) << "case " << i;
    EXPECT_EQ(lister.display.search_attrib, c.search_attrib) << "case " << i;
  }
}

// has_terminal is still true here, so this shows that a redirected standard output is enough by
// itself to drop colour.
TEST(SetupDisplay, ColourFallsBackToPlainWhenStandardOutputIsNoTerminal) {
  Lister lister = lister_for(Adapter::VgaColor, OPT_COLUMNS_4, OPT2_COLOR);
  lister.listing.out_is_terminal = false;
  setup_display(lister);
  EXPECT_EQ(lister.options2 & OPT2_COLOR, 0);
}

TEST(FrameChars, SetsAndTemplates) {
  const FrameChars ascii = ascii_frame_chars();
  const uint8_t ascii_chars[] = {ascii.top_joint,  ascii.bottom_joint, ascii.cross_joint,
                                 ascii.bar,        ascii.double_line,  ascii.single_line,
                                 ascii.left_joint, ascii.down_joint,   ascii.mid_joint};
  // The array has no terminating zero, so the string is built from a pair of pointers.
  EXPECT_EQ(std::string(ascii_chars, ascii_chars + 9), "+++|--+++");

  // Templates are full 80-column rows, so positions in them are screen columns counted from 0.
  const RowTemplates rows = make_row_templates(box_frame_chars());
  for (const auto& row : rows) EXPECT_EQ(row.size(), 80u);
  EXPECT_EQ(rows[0], std::string(80, ' '));
  EXPECT_EQ(rows[1], std::string(80, ' '));
  EXPECT_EQ(rows[3], std::string(80, ' '));
  EXPECT_EQ(rows[2].find_first_not_of(' '), 39u);
  EXPECT_EQ(rows[2].find_last_not_of(' '), 39u);
  EXPECT_EQ(rows[5], std::string(80, '\xCD'));
  std::string six(80, ' ');
  // Bars 13 apart leave five fields of 12 columns, and the sixth takes the remaining 15, from 65
  // to 79.
  for (int col : {12, 25, 38, 51, 64}) six[col] = '\xB3';
  EXPECT_EQ(rows[6], six);
  // The pieces add up to 80, with joints at columns 21, 34, 48 and 63: for example 21 blanks, a
  // joint and 12 line characters put the second joint at 34.
  const std::string tree = std::string(21, ' ') + "\xC3" + std::string(12, '\xC4') + "\xC2" +
                           std::string(13, '\xC4') + "\xC5" + std::string(14, '\xC4') + "\xC2" +
                           std::string(16, '\xC4');
  EXPECT_EQ(rows[7], tree);
  // Uses the ASCII set, so it also shows that the templates take their characters from the
  // argument.
  EXPECT_EQ(make_row_templates(ascii)[4][59], '|');
}

}  // namespace
}  // namespace tarn
