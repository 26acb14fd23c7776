/*
 * Paints the editor's screen from the working copy and the cursor state. A full redraw clears the
 * screen, lays down border, rules and key legend, then adds the current menu's own rules, items
 * and selection marks; later writes lie on top of earlier ones, and line junctions form from what
 * is already there, so the order matters. A cursor move repaints just the mark cells, whose
 * positions must therefore agree with those of the items. The scr_ calls take row before column
 * and count from 0, whereas draw_line takes the column first and counts from 1.
 */
#include "tarnsetup/menus.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "screen/kit.h"
#include "tarnsetup/draw_line.h"
#include "tarnsetup/options_menu.h"

namespace tarnsetup {
namespace {

using screen::scr_put_text;

// Attributes hold the foreground in the low nibble and the background in the high one: 0x0E is
// yellow on black, 0x31 blue on cyan.
constexpr uint8_t kMarkAttr = 0x0E;
constexpr uint8_t kActiveKeyAttr = 0x06;
constexpr uint8_t kInactiveKeyAttr = 0x08;
constexpr uint8_t kEscKeyAttr = 0x0E;
constexpr uint8_t kTitleAttr = 0x31;
constexpr uint8_t kMenuNameAttr = 0x13;

// The key legend, index 0 = ESC, 1-10 = F1-F10.
constexpr std::array<std::string_view, 11> kInactiveKeys = {
    "ESC = SAVE/QUIT menu", "F1 = not used",  "F2 = not used",  "F3 = not used",
    "F4 = not used",        "F5 = not used",  "F6 = not used",  "F7 = not used",
    "F8 = not used",        "F9  = not used", "F10 = not used",
};
constexpr std::array<std::string_view, 11> kActiveKeys = {
    "ESC = SAVE/QUIT menu",      "F1 = Heading colors menu",
    "F2 = Extensions Menu",      "F3 = TREE colors menu",
    "F4 = Default Options menu", "F5 = Change Foregnd color",
    "F6 = Change Backgnd color", "F7 = Add an extension",
    "F8 = Delete an extension",  "F9  = unused",
    "F10 = discard changes",
};

// Indexed by Menu; MENU_OPTIONS has no entry and must not reach this table.
constexpr std::array<std::string_view, 3> kMenuNames = {
    " Heading Colors Menu ",
    " File Extensions Menu ",
    " Directory Tree Colors Menu ",
};

// Indexed by the four-bit colour value.
constexpr std::array<std::string_view, 16> kColourNames = {
    "black",   "blue",    "green",  "cyan",    "red",    "magenta", "brown",  "lt gray",
    "dk gray", "lt blue", "lt grn", "lt cyan", "lt red", "lt mag.", "yellow", "white",
};

// The heading colours menu, in menu order; column -1 is centred between
// columns 1 and 57.
struct HeadingItem {
  std::string_view text;
  int row;
  int col;
  // Both mark columns are fixed numbers, not worked out from the text, so a changed text or column
  // needs new marks too.
  int left_mark;
  int right_mark;
};
// Position i also selects work.colours[i], so the two orders must stay in step. Neighbours on row
// 11 share mark columns, such as 27 between "32768" and "adshr", so old marks have to be blanked
// before new ones are shown.
constexpr std::array<HeadingItem, 10> kHeadingItems = {{
    {"  TARN LOGO color  ", 4, -1, 19, 39},
    {" frame color ", 6, -1, 23, 35},
    {"Normal Text color", 7, -1, 20, 38},
    {"Emphasized Text color", 8, -1, 18, 40},
    {"DIR color", 11, 10, 9, 19},
    {"32768", 11, 22, 21, 27},
    {"adshr", 11, 28, 27, 33},
    {"03-14-88", 11, 34, 33, 42},
    {"14:24", 11, 43, 42, 48},
    {"Default file color", 13, -1, 19, 38},
}};
constexpr int kFrameItem = 1;

constexpr std::array<std::string_view, settings::TREE_LEVELS> kTreeLevelNames = {
    "<root>",
    "_subdir1",
    "__subdir2",
    "___subdir3",
    "____subdir4",
    "_____subdir5",
    "______subdir6",
    "_______subdir7",
    "________subdir8",
    "_________subdir9",
    "__________subdir10",
    "___________subdir11",
    "____________subdir12",
};

int text_length(std::string_view text) {
  return static_cast<int>(text.size());
}

// A 17-character text with column -1 starts at 29 - 8 = 21.
int heading_item_column(const HeadingItem& item) {
  return item.col >= 0 ? item.col : centred_column(1, 57, text_length(item.text));
}

// The text of an extension entry as the grid shows it: up to its NUL, at
// most the dot and three characters.
std::string_view entry_text(const settings::ExtColorEntry& entry) {
  // The limit of 4 also bounds the read when no NUL comes earlier.
  return std::string_view(entry.text, strnlen(entry.text, 4));
}

// Must agree with the keys that handle_special in the editor acts on, or the legend would offer a
// key that does nothing.
bool key_active(Menu menu, int index) {
  if (index <= 4 || index == 10) return true;      // ESC, F1-F4, F10
  if (index <= 6) return menu != MENU_OPTIONS;     // F5, F6
  if (index <= 8) return menu == MENU_EXTENSIONS;  // F7, F8
  return false;                                    // F9
}

void draw_key_legend(Menu menu) {
  for (int key = 1; key <= 10; ++key) {
    int row = 0;
    int col = 0;
    // Three columns of the legend, each starting at row 20: F1-F4, F5-F8, then F9 and F10 with ESC
    // below them at row 23.
    if (key <= 4) {
      row = 19 + key;
      col = 2;
    } else if (key <= 8) {
      row = 15 + key;
      col = 30;
    } else {
      row = 11 + key;
      col = 58;
    }
    bool active = key_active(menu, key);
    scr_put_text(row, col, active ? kActiveKeyAttr : kInactiveKeyAttr,
                 active ? kActiveKeys[key] : kInactiveKeys[key]);
  }
  scr_put_text(23, 58, kEscKeyAttr, kActiveKeys[0]);
}

// Uses setup.frame_attr, not the frame colour being edited; that one shows in the sample box of
// the heading menu.
void draw_common_frame(const Setup& setup, Menu menu) {
  const uint8_t frame = setup.frame_attr;
  screen::scr_clear();
  screen::scr_box(0, 0, 24, 79, 1, frame);
  // In 0-based terms this is row 19, columns 0 to 79. The rules follow the box so that their ends
  // join its border.
  draw_line(1, 20, 80, LineDirection::Horizontal, LineWeight::Double, frame);
  draw_line(29, 20, 6, LineDirection::Vertical, LineWeight::Single, frame);
  draw_line(57, 20, 6, LineDirection::Vertical, LineWeight::Single, frame);
  draw_line(57, 23, 24, LineDirection::Horizontal, LineWeight::Single, frame);
  draw_key_legend(menu);
}

void draw_colour_panel() {
  scr_put_text(1, 57, 0x61, " FGND");
  scr_put_text(1, 62, 0x60, " BGND");
  scr_put_text(1, 67, 0x6E, "  colors    ");
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  constexpr std::string_view kBlinking = "BLINKING";
  for (int v = 0; v < 16; ++v) {
    auto attr = static_cast<uint8_t>(v);
    scr_put_text(2 + v, 58, attr, "\xDB\xDB\xDB\xDB");
    scr_put_text(2 + v, 69, 0x06, kHexDigits.substr(v, 1));
    scr_put_text(2 + v, 70, 0x06, "=");
    scr_put_text(2 + v, 71, 0x03, kColourNames[v]);
  }
  // Backgrounds 0-7 stand beside digits 0-7; the blinking ones, 8-15, stand eight rows lower, each
  // with one letter of the word. For v = 2 that is row 4, and row 12 with "I" beside digit A.
  for (int v = 0; v < 8; ++v) {
    auto background = static_cast<uint8_t>(v * 16);
    scr_put_text(2 + v, 63, background, "    ");
    std::string label = " ";
    label += kBlinking[v];
    label += "  ";
    // Attribute 0 would be black on black, so the first letter is dark gray instead.
    scr_put_text(10 + v, 63, v == 0 ? 0x08 : background, label);
  }
}

void draw_heading_items(const Setup& setup) {
  for (int i = 0; i < static_cast<int>(kHeadingItems.size()); ++i) {
    const HeadingItem& item = kHeadingItems[i];
    const uint8_t colour = setup.work.colours[i];
    // The box goes first because the item's text lies on its top edge, row 6.
    if (i == kFrameItem) screen::scr_box(6, 9, 9, 49, 1, colour);
    scr_put_text(item.row, heading_item_column(item), colour, item.text);
  }
}

void draw_extension_items(const Setup& setup) {
  const int last = last_grid_entry(setup);
  for (int i = 0; i <= last; ++i) {
    const settings::ExtColorEntry& entry = setup.work.ext_table[i];
    // Entry 10 is grid row 1, column 3, and so lands on screen row 7, column 27. Columns are 8
    // apart: four for the text, the rest for marks and a gap.
    scr_put_text(5 + 2 * (i / kGridColumns), 3 + 8 * (i % kGridColumns), entry.color,
                 entry_text(entry));
  }
}

void draw_tree_items(const Setup& setup) {
  for (int level = 0; level < settings::TREE_LEVELS; ++level) {
    // Tree colours fill the table from its end backwards: the root uses the last entry, level 12
    // the thirteenth from the end.
    scr_put_text(3 + level, 15, setup.work.ext_table[settings::EXT_TABLE_SIZE - 1 - level].color,
                 kTreeLevelNames[level]);
  }
}

void draw_colour_menu(const Setup& setup, const EditorState& editor) {
  const uint8_t frame = setup.frame_attr;
  draw_line(57, 1, 20, LineDirection::Vertical, LineWeight::Single, frame);
  draw_line(1, 18, 57, LineDirection::Horizontal, LineWeight::Double, frame);
  draw_line(1, 3, 57, LineDirection::Horizontal, LineWeight::Single, frame);
  scr_put_text(0, centred_column(1, 57, text_length(title_text())), kTitleAttr, title_text());
  std::string_view name = kMenuNames[editor.menu];
  scr_put_text(1, centred_column(1, 57, text_length(name)), kMenuNameAttr, name);
  draw_colour_panel();
  switch (editor.menu) {
    case MENU_HEADING:
      draw_heading_items(setup);
      break;
    case MENU_EXTENSIONS:
      draw_extension_items(setup);
      break;
    case MENU_TREE:
      draw_tree_items(setup);
      break;
    case MENU_OPTIONS:
      break;
  }
  draw_marks(setup, editor, Marks::Show);
}

}  // namespace

// The string is static so that the returned view stays valid after the call.
std::string_view title_text() {
  static const std::string title = " TARN setup program, " + std::string(kVersion) + " ";
  return title;
}

// The level is not checked; it must be 0 to 12.
std::string_view tree_level_name(int level) {
  return kTreeLevelNames[level];
}

// Entries beyond index 48 stay in the table but are not drawn, and the editor uses the same limit
// to refuse recolouring or deleting them.
int last_grid_entry(const Setup& setup) {
  return std::min(setup.last_ext, kGridColumns * kGridRows - 1);
}

// Starts from a cleared screen, so prompts and messages left by the editor vanish as well.
void draw_menu(const Setup& setup, const EditorState& editor) {
  draw_common_frame(setup, editor.menu);
  if (editor.menu == MENU_OPTIONS) {
    draw_options_menu(setup);
  } else {
    draw_colour_menu(setup, editor);
  }
}

// Works from the cursor as it stands now: blank the marks before moving the cursor and show them
// afterwards, or the old pair stays on the screen.
void draw_marks(const Setup& setup, const EditorState& editor, Marks marks) {
  int row = 0;
  int left = 0;
  int right = 0;
  // A blanked mark takes the attribute of the marks, except where it stands on
  // the item's own text (the blanks around " frame color "), which keeps the
  // item's colour.
  uint8_t blank_attr = kMarkAttr;
  switch (editor.menu) {
    case MENU_HEADING: {
      const HeadingItem& item = kHeadingItems[editor.heading_item];
      row = item.row;
      left = item.left_mark;
      right = item.right_mark;
      if (editor.heading_item == kFrameItem) blank_attr = setup.work.colours[kFrameItem];
      break;
    }
    case MENU_EXTENSIONS:
      // Same spacing as draw_extension_items, one column before the text and one after its four
      // cells: grid column 3 has its text at 27-30 and its marks at 26 and 31.
      row = 5 + 2 * editor.ext_row;
      left = 2 + 8 * editor.ext_col;
      right = 7 + 8 * editor.ext_col;
      break;
    case MENU_TREE:
      row = 3 + editor.tree_level;
      left = 14;
      // The right mark follows the name's length: "_subdir1" fills columns 15 to 22, so the mark
      // is at 23.
      right = 15 + text_length(kTreeLevelNames[editor.tree_level]);
      break;
    case MENU_OPTIONS:
      return;
  }
  if (marks == Marks::Show) {
    screen::scr_put_char(row, left, kMarkAttr, '<');
    screen::scr_put_char(row, right, kMarkAttr, '>');
  } else {
    screen::scr_put_char(row, left, blank_attr, ' ');
    screen::scr_put_char(row, right, blank_attr, ' ');
  }
}

// Writes just the cells of the text, so a longer message already on the row would still show at
// both ends. The editor redraws the menu before it puts up a refusal.
void show_message(std::string_view text, uint8_t attr) {
  scr_put_text(18, centred_column(1, 58, text_length(text)), attr, text);
}

}  // namespace tarnsetup
