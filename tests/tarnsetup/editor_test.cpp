// The editor's keys on the working copy: colour prompts with the logo rule,
// cursor moves and their wrap rules, adding and deleting extensions, discard,
// and the quit question. Keys are queued as typed; when they run out the
// editor leaves without saving.
#include "tarnsetup/editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarnsetup/menus.h"
#include "tests/tarnsetup/editor_fixture.h"

namespace tarnsetup {
namespace {

namespace keys = screen::keys;
constexpr uint16_t kF1 = keys::function_key(1);
constexpr uint16_t kF2 = keys::function_key(2);
constexpr uint16_t kF3 = keys::function_key(3);
constexpr uint16_t kF4 = keys::function_key(4);
constexpr uint16_t kF5 = keys::function_key(5);
constexpr uint16_t kF6 = keys::function_key(6);
constexpr uint16_t kF7 = keys::function_key(7);
constexpr uint16_t kF8 = keys::function_key(8);
constexpr uint16_t kF9 = keys::function_key(9);
constexpr uint16_t kF10 = keys::function_key(10);
constexpr uint16_t kEsc = keys::kEsc;
constexpr uint16_t kEnter = keys::kEnter;
constexpr uint16_t kBackspace = keys::kBackspace;

std::string row_text(int row) {
  return screen::video().row_text(row);
}

// Columns from-to of a row, as code page 437 bytes.
std::string row_inside(int row, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) out += static_cast<char>(screen::video().cell(row, c).ch);
  return out;
}

class Editor : public EditorTest {
 protected:
  QuitChoice run() { return run_editor_from(setup_, editor_); }
  uint8_t colour(int item) const { return setup_.work.colours[item]; }
  uint8_t entry_colour(int entry) const { return setup_.work.ext_table[entry].color; }
  std::string entry_text(int entry) const { return setup_.work.ext_table[entry].text; }

  EditorState editor_;
};

TEST_F(Editor, ColourPromptsSetTheirNibble) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int entry;  // -1: the logo colour; else an entry of the table
    uint8_t expected;
  } cases[] = {
      {"F5 then ESC", {kF5, kEsc}, -1, 0x13},
      {"F6 then Enter", {kF6, kEnter}, -1, 0x13},
      {"F5 digit", {kF5, '5'}, -1, 0x15},
      {"F5 lower-case letter", {kF5, 'e'}, -1, 0x1E},
      {"F6 upper-case letter: blinking", {kF6, 'A'}, -1, 0xA3},
      {"F5 keys outside the set are not taken", {kF5, 'g', 'z', '7'}, -1, 0x17},
      {"F5 SPACE twice then ESC", {kF5, ' ', ' ', kEsc}, -1, 0x15},
      // 0x13: foreground 4 ... 15, 0, then 1 is the background and is skipped.
      {"F5 SPACE round the wheel",
       {kF5, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', kEsc},
       -1,
       0x12},
      {"F6 SPACE skips the foreground", {kF6, ' ', ' ', kEsc}, -1, 0x43},
      {"F6 SPACE, then the keys run out (Enter)", {kF6, ' '}, -1, 0x23},
      {"extensions menu, F5 on ESC", {kF2, kF5, kEsc}, 0, 0x04},
      {"extensions menu, second cell, F6", {kF2, keys::kRight, kF6, '9'}, 1, 0x9C},
      {"extensions menu, second row, F5", {kF2, keys::kDown, kF5, 'b'}, 7, 0x0B},
      {"tree menu, root, F5", {kF3, kF5, '1'}, 59, 0x01},
      {"tree menu, level 12 by Up, F6", {kF3, keys::kUp, kF6, '2'}, 47, 0x25},
      {"options menu: F5 does nothing", {kF4, kF5, '1'}, -1, 0x13},
  };
  for (const Case& c : cases) {
    SetUp();
    editor_ = EditorState{};
    for (uint16_t k : c.keys) screen::push_key_for_tests(k);
    EXPECT_EQ(run(), QuitChoice::kDiscard);
    uint8_t got = c.entry < 0 ? colour(kLogoColour) : entry_colour(c.entry);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST_F(Editor, HeadingItemsInMenuOrder) {
  // Left from the logo wraps to the default file colour; Right on to the logo
  // and the frame.
  push_keys({keys::kLeft, kF5, 'f', keys::kRight, keys::kRight, kF6, '7', keys::kDown, kF5, '0'});
  run();
  EXPECT_EQ(colour(kDefaultFileColour), 0x0F);
  EXPECT_EQ(colour(kFrameColour), 0x71);
  EXPECT_EQ(colour(kNormalColour), 0x00);
  EXPECT_EQ(colour(kLogoColour), 0x13);
  EXPECT_EQ(editor_.heading_item, kNormalColour);
}

TEST_F(Editor, TheLogoMayNotHideItself) {
  push_keys({kF5, '1'});  // the logo's own background value
  run();
  EXPECT_EQ(colour(kLogoColour), 0x13);
  EXPECT_EQ(row_inside(18, 14, 44), "It's not NICE to hide my logo!!");
  EXPECT_EQ(screen::video().cell(18, 14).attr, 0x8C);

  SetUp();
  editor_ = EditorState{};
  push_keys({kF6, '3'});
  run();
  EXPECT_EQ(colour(kLogoColour), 0x13);
  EXPECT_EQ(row_inside(18, 14, 44), "It's not NICE to hide my logo!!");

  // Another item may take equal values.
  SetUp();
  editor_ = EditorState{};
  push_keys({keys::kRight, kF5, '0'});
  run();
  EXPECT_EQ(colour(kFrameColour), 0x00);
  EXPECT_EQ(row_inside(18, 14, 44), std::string(31, ' '));
}

TEST_F(Editor, CursorMovesAndTheirWraps) {
  struct Case {
    const char* what;
    int last_ext;
    int row, col;
    uint16_t key;
    int expected_row, expected_col;
  } cases[] = {
      // The default list: 22 extensions, rows 0-2 full, row 3 holds one.
      {"Left wraps to column 6", 21, 0, 0, keys::kLeft, 0, 6},
      {"Right wraps to column 0", 21, 0, 6, keys::kRight, 0, 0},
      {"Left on a single-entry last row stays", 21, 3, 0, keys::kLeft, 3, 0},
      {"Right on a single-entry last row stays", 21, 3, 0, keys::kRight, 3, 0},
      {"Up from row 0 to the last row", 21, 0, 0, keys::kUp, 3, 0},
      {"Up from row 0 past the short row", 21, 0, 3, keys::kUp, 2, 3},
      {"Down past the short row to row 0", 21, 2, 3, keys::kDown, 0, 3},
      {"Down from the last row to row 0", 21, 3, 0, keys::kDown, 0, 0},
      {"Down within the grid", 21, 1, 5, keys::kDown, 2, 5},
      // A short last row of three.
      {"Left into a short row", 23, 3, 0, keys::kLeft, 3, 2},
      {"Right off a short row", 23, 3, 2, keys::kRight, 3, 0},
      // A full grid of 49 and more: the grid shows 49 cells.
      {"Down from the grid's corner", 48, 6, 6, keys::kDown, 0, 6},
      {"Up from the top of a full grid", 59, 0, 2, keys::kUp, 6, 2},
      // An empty list keeps the cursor on the first cell.
      {"empty list", -1, 0, 0, keys::kDown, 0, 0},
      // A cursor left past the end (its entry deleted) lands on the last entry.
      {"Right from past the end", 20, 3, 0, keys::kRight, 2, 6},
  };
  for (const Case& c : cases) {
    SetUp();
    setup_.last_ext = c.last_ext;
    editor_ = EditorState{};
    editor_.menu = MENU_EXTENSIONS;
    editor_.ext_row = c.row;
    editor_.ext_col = c.col;
    screen::push_key_for_tests(c.key);
    run();
    EXPECT_EQ(editor_.ext_row, c.expected_row) << c.what;
    EXPECT_EQ(editor_.ext_col, c.expected_col) << c.what;
  }

  struct OtherCase {
    Menu menu;
    int start;
    uint16_t key;
    int expected;
  } others[] = {
      {MENU_HEADING, 0, keys::kUp, 9},   {MENU_HEADING, 9, keys::kDown, 0},
      {MENU_HEADING, 4, keys::kLeft, 3}, {MENU_HEADING, 4, keys::kRight, 5},
      {MENU_TREE, 0, keys::kUp, 12},     {MENU_TREE, 12, keys::kDown, 0},
      {MENU_TREE, 5, keys::kLeft, 5},    {MENU_TREE, 5, keys::kRight, 5},
  };
  for (const OtherCase& c : others) {
    SetUp();
    editor_ = EditorState{};
    editor_.menu = c.menu;
    editor_.heading_item = c.menu == MENU_HEADING ? c.start : 0;
    editor_.tree_level = c.menu == MENU_TREE ? c.start : 0;
    screen::push_key_for_tests(c.key);
    run();
    int got = c.menu == MENU_HEADING ? editor_.heading_item : editor_.tree_level;
    EXPECT_EQ(got, c.expected) << "menu " << c.menu << " from " << c.start;
  }
}

TEST_F(Editor, MovingBlanksTheOldMarksOnly) {
  push_keys({kF3, keys::kDown, keys::kDown});
  run();
  EXPECT_EQ(row_inside(3, 14, 21), " <root> ");
  EXPECT_EQ(row_inside(5, 14, 24), "<__subdir2>");
  EXPECT_EQ(screen::video().cell(5, 14).attr, 0x0E);
  EXPECT_EQ(screen::video().cell(5, 24).attr, 0x0E);

  SetUp();
  editor_ = EditorState{};
  push_keys({keys::kRight});  // from the logo to the frame item: marks on its text
  run();
  EXPECT_EQ(row_inside(4, 19, 39), "   TARN LOGO color   ");
  EXPECT_EQ(row_inside(6, 23, 35), "<frame color>");

  SetUp();
  editor_ = EditorState{};
  push_keys({keys::kRight, keys::kRight});
  run();
  EXPECT_EQ(row_inside(6, 23, 35), " frame color ");
  EXPECT_EQ(screen::video().cell(6, 23).attr, colour(kFrameColour));
}

TEST_F(Editor, AddingAnExtension) {
  // Lower case, a Backspace, and the Up arrow taken as its scan code's "H".
  push_keys({kF2, kF7, 'z', 'x', kBackspace, keys::kUp, '9'});
  run();
  EXPECT_EQ(setup_.last_ext, 22);
  EXPECT_EQ(entry_text(22), ".ZH9");
  EXPECT_EQ(entry_colour(22), 0x06);
  EXPECT_EQ(entry_text(23), ".=+!");
  EXPECT_EQ(entry_colour(23), 0x06);
  EXPECT_EQ(std::memcmp(setup_.work.ext_table[22].text, ".ZH9\0", 5), 0);
  EXPECT_TRUE(settings_changed(setup_));

  // Keys outside the set are ignored; so is Backspace with nothing typed.
  SetUp();
  editor_ = EditorState{};
  push_keys({kF2, kF7, kBackspace, '\'', 0x80, kEnter, '.', '*', '~', '{', ' '});
  run();
  EXPECT_EQ(entry_text(22), ".~{ ");
}

TEST_F(Editor, EscAbandonsTheAddition) {
  push_keys({kF2, kF7, 'a', 'b', kEsc});
  run();
  EXPECT_EQ(setup_.last_ext, 21);
  EXPECT_EQ(entry_text(22), ".=+!");
  EXPECT_FALSE(settings_changed(setup_));
}

TEST_F(Editor, AtMost46Extensions) {
  for (int i = 0; i < 24; ++i) {
    push_keys({kF7, static_cast<uint16_t>('A' + i), 'X', 'X'});
  }
  editor_.menu = MENU_EXTENSIONS;
  run();
  EXPECT_EQ(setup_.last_ext, 45);  // 46 extensions
  EXPECT_EQ(entry_text(45), ".XXX");
  EXPECT_EQ(entry_text(46), ".=+!");

  const SetupSettings before = setup_.work;
  push_keys({kF7, 'Q', 'Q', 'Q'});
  run();
  EXPECT_EQ(setup_.last_ext, 45);
  EXPECT_EQ(std::memcmp(&before.ext_table, &setup_.work.ext_table, sizeof before.ext_table), 0);
  EXPECT_EQ(row_inside(18, 14, 44).find("No room for another extension!!"), 0u) << row_text(18);
  EXPECT_EQ(screen::video().cell(18, 14).attr, 0x8C);
}

TEST_F(Editor, DeletingAnExtension) {
  push_keys({kF2, kF8});
  run();
  EXPECT_EQ(entry_text(0), ".COM");
  EXPECT_EQ(entry_colour(0), 0x0C);
  EXPECT_EQ(entry_text(20), ".INC");
  EXPECT_EQ(entry_text(21), ".=+!");
  EXPECT_EQ(setup_.last_ext, 20);
  EXPECT_EQ(editor_.ext_row, 0);  // the cursor stays
  EXPECT_EQ(editor_.ext_col, 0);
  EXPECT_EQ(entry_text(47), ".   ");  // the tree colours stay
  EXPECT_EQ(entry_colour(47), 0x05);

  // The last one, then from past the end nothing more.
  SetUp();
  editor_ = EditorState{};
  editor_.menu = MENU_EXTENSIONS;
  editor_.ext_row = 3;
  push_keys({kF8, kF8});
  run();
  EXPECT_EQ(setup_.last_ext, 20);
  EXPECT_EQ(entry_text(20), ".NOW");
  EXPECT_EQ(entry_text(21), ".=+!");

  // F7 and F8 work in the extensions menu only.
  SetUp();
  editor_ = EditorState{};
  push_keys({kF8, kF7, 'a', 'b', 'c', kF3, kF8});
  run();
  EXPECT_EQ(setup_.last_ext, 21);
  EXPECT_FALSE(settings_changed(setup_));
}

TEST_F(Editor, DeletingFromAFileWithoutEndMarker) {
  settings::SettingsBlock block = settings::default_settings();
  for (auto& e : block.ext_table) std::memcpy(e.text, ".ABC", 5);
  use_block(block);
  ASSERT_EQ(setup_.last_ext, 59);
  editor_.menu = MENU_EXTENSIONS;
  editor_.ext_row = 6;
  editor_.ext_col = 6;
  push_keys({kF8});
  run();  // copies stop at the table's last entry
  EXPECT_EQ(setup_.last_ext, 59);
}

TEST_F(Editor, DiscardRestoresTheFile) {
  push_keys({kF5, '7', kF2, kF8, kF4, 'q', kF10});
  type("y");
  run();
  EXPECT_FALSE(settings_changed(setup_));
  EXPECT_EQ(colour(kLogoColour), 0x13);
  EXPECT_EQ(entry_text(0), ".BAT");
  EXPECT_EQ(setup_.last_ext, 21);
  EXPECT_EQ(editor_.menu, MENU_OPTIONS);
  EXPECT_EQ(row_inside(0, 49, 68), "Default Options Menu");

  SetUp();
  editor_ = EditorState{};
  push_keys({kF5, '7', kF10});
  type("x");
  run();
  EXPECT_EQ(colour(kLogoColour), 0x17);
}

TEST_F(Editor, TheDiscardWindow) {
  push_keys({kF10});
  run();  // the keys run out in the window: no
  // The window is closed again: the legend is back.
  EXPECT_EQ(row_inside(20, 2, 25), "F1 = Heading colors menu");
}

TEST_F(Editor, QuitAtOnceWithoutChanges) {
  push_keys({kF5, '7', kF5, '3', kEsc});  // changed and changed back
  EXPECT_EQ(run(), QuitChoice::kDiscard);
  EXPECT_TRUE(editor_.quit);
  // No dialog was drawn: the legend still shows.
  EXPECT_EQ(row_inside(23, 58, 77), "ESC = SAVE/QUIT menu");
}

TEST_F(Editor, TheSaveQuestion) {
  struct Case {
    uint16_t answer;
    bool quits;
    QuitChoice choice;
  } cases[] = {
      {'Y', true, QuitChoice::kSave},      {'y', true, QuitChoice::kSave},
      {'N', true, QuitChoice::kDiscard},   {'n', true, QuitChoice::kDiscard},
      {'x', false, QuitChoice::kDiscard},  {kF1, false, QuitChoice::kDiscard},
      {kEsc, false, QuitChoice::kDiscard},
  };
  for (const Case& c : cases) {
    SetUp();
    editor_ = EditorState{};
    push_keys({kF5, '7', kEsc, c.answer});
    EXPECT_EQ(run(), c.choice) << c.answer;
    EXPECT_EQ(editor_.quit, c.quits) << c.answer;
  }
}

TEST_F(Editor, OtherKeysMeanNothing) {
  push_keys({kF9, 'a', '1', kEnter, keys::kHome, kF6, kEsc});
  run();
  EXPECT_FALSE(settings_changed(setup_));
  EXPECT_EQ(editor_.menu, MENU_HEADING);
  EXPECT_EQ(editor_.heading_item, 0);
}

TEST_F(Editor, EachMenuKeepsItsCursor) {
  push_keys({keys::kDown, kF2, keys::kRight, kF3, keys::kUp, kF4, kF1});
  run();
  EXPECT_EQ(editor_.menu, MENU_HEADING);
  EXPECT_EQ(editor_.heading_item, 1);
  EXPECT_EQ(editor_.ext_col, 1);
  EXPECT_EQ(editor_.tree_level, 12);
  EXPECT_EQ(row_inside(6, 23, 35), "<frame color>");
}

}  // namespace
}  // namespace tarnsetup
