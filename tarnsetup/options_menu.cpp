/*
 * Shows the default options and turns letter keys into changes of the two option words. Sort order
 * and column count are fields holding one choice out of four, the tree and files-only bits exclude
 * each other, and the remaining options are single bits listed in one table that both the drawing
 * and the key handling read. The editor applies a key to the working copy first and then redraws
 * the whole menu, so nothing here updates the screen piecemeal.
 */
#include "tarnsetup/options_menu.h"

#include <array>
#include <cctype>
#include <string_view>

#include "screen/kit.h"
#include "tarnsetup/draw_line.h"
#include "tarnsetup/menus.h"

namespace tarnsetup {
namespace {

using screen::scr_put_char;
using screen::scr_put_text;

constexpr uint8_t kLineAttr = 0x02;
constexpr uint8_t kHeadingAttr = 0x0E;
constexpr uint8_t kStarAttr = 0x0E;
constexpr uint8_t kOnAttr = 0x0B;
constexpr uint8_t kOffAttr = 0x03;

// The 26 lines: a-m in the left half, n-z in the right, from row 2.
constexpr std::array<std::string_view, 26> kOptionLines = {
    "a. Sort by Extension",
    "b. Sort by Filename",
    "c. Sort by File size",
    "d. Sort by Date/Time",
    "e. Clear Screen",
    "f. Pause on Full Screen",
    "g. 1-column display",
    "h. 2-column display",
    "i. 4-column display",
    "j. 6-column display",
    "k. List files in UPPERCASE",
    "l. List Dirs only (TREE)",
    "m. List files only",
    "n. List Directories FIRST",
    "o. List Executable files ONLY",
    "p. Reverse normal sort order",
    "q. List files in Batch mode",
    "r. Special EXTENSION list",
    "s. Display files in Color",
    "t. Use standard ASCII chars",
    "u. List files Horizontally",
    "v. Show ALL files (SYS/hid/RO)",
    "w. 43/50 lines on EGA/VGA",
    "x. STAY in 43/50 after listing",
    "y.       not used",
    "z. ** Cancel <l> and <m> **",
};
// Splits the lines between the halves and, through line_row, places the states; both must use the
// same number.
constexpr int kLinesPerHalf = 13;

// The toggles: which word, which bit, and the line whose state shows it.
enum class Word { Options, Options2 };
// Letters are upper case because apply_option_key compares them after toupper.
struct Toggle {
  char letter;
  Word word;
  uint16_t bit;
};
// A letter listed here is also drawn with its state, but the stars that mark toggles are placed by
// separate loops in draw_options_menu and must be kept in step.
constexpr std::array<Toggle, 14> kToggles = {{
    {'E', Word::Options, settings::OPT_CLEAR_SCREEN},
    {'F', Word::Options, settings::OPT_PAUSE},
    {'K', Word::Options, settings::OPT_UPPERCASE},
    {'N', Word::Options, settings::OPT_DIRS_FIRST},
    {'O', Word::Options, settings::OPT_EXEC_ONLY},
    {'P', Word::Options, settings::OPT_REVERSE},
    {'Q', Word::Options2, settings::OPT2_BATCH},
    {'R', Word::Options2, settings::OPT2_BY_EXT},
    {'S', Word::Options2, settings::OPT2_COLOR},
    {'T', Word::Options2, settings::OPT2_ASCII},
    {'U', Word::Options2, settings::OPT2_HORIZONTAL},
    {'V', Word::Options, settings::OPT_ALL_FILES},
    {'W', Word::Options2, settings::OPT2_LINES_RETURN},
    {'X', Word::Options2, settings::OPT2_LINES_STAY},
}};

// Takes an upper-case letter. 'W' is 22 places after 'A', and 22 % 13 = 9 gives row 11, the ninth
// line below "n".
int line_row(char letter) {
  return 2 + (letter - 'A') % kLinesPerHalf;
}

bool bit_set(const SetupSettings& work, Word word, uint16_t bit) {
  return ((word == Word::Options ? work.list_options : work.list_options2) & bit) != 0;
}

void show_state(int row, int col, bool on) {
  if (on) {
    scr_put_text(row, col, kOnAttr, "ON");
  } else {
    scr_put_text(row, col, kOffAttr, "off");
  }
}

}  // namespace

// Expects the common frame on the screen already, since the rules drawn here join its border and
// its double line.
void draw_options_menu(const Setup& setup) {
  const uint8_t frame = setup.frame_attr;
  const SetupSettings& work = setup.work;
  draw_line(1, 16, 80, LineDirection::Horizontal, LineWeight::Double, frame);
  draw_line(1, 18, 80, LineDirection::Horizontal, LineWeight::Single, frame);
  draw_line(39, 1, 16, LineDirection::Vertical, LineWeight::Single, frame);

  const auto length = [](std::string_view text) { return static_cast<int>(text.size()); };
  scr_put_text(0, centred_column(0, 39, length(title_text())), 0x31, title_text());
  constexpr std::string_view kName = " Default Options Menu ";
  scr_put_text(0, centred_column(40, 79, length(kName)), 0x13, kName);

  scr_put_text(1, 10, kHeadingAttr, "OPTIONS");
  scr_put_text(1, 30, kHeadingAttr, "default");
  scr_put_text(1, 51, kHeadingAttr, "OPTIONS");
  scr_put_text(1, 71, kHeadingAttr, "default");

  constexpr std::string_view kHint = "To change an option, type the letter preceding the option";
  scr_put_text(16, centred_column(0, 79, length(kHint)), 0x03, kHint);
  scr_put_text(18, 19, 0x0C, "Options preceded by");
  scr_put_text(18, 39, kStarAttr, "*");
  scr_put_text(18, 41, 0x0C, "are TOGGLES (ON/OFF)");

  for (int i = 0; i < static_cast<int>(kOptionLines.size()); ++i) {
    scr_put_text(2 + i % kLinesPerHalf, i < kLinesPerHalf ? 3 : 41, kLineAttr, kOptionLines[i]);
  }

  // Rows 6, 7 and 12 are e, f and k; rows 2 to 12 on the right are n to x. Together they are the
  // letters in kToggles.
  for (int row : {6, 7, 12}) scr_put_char(row, 1, kStarAttr, '*');
  for (int row = 2; row <= 12; ++row) scr_put_char(row, 39, kStarAttr, '*');
  // l and m lead to z, which cancels both.
  scr_put_char(13, 36, kLineAttr, '<');
  scr_put_char(13, 37, kLineAttr, 196);  // ─
  scr_put_char(13, 38, kLineAttr, 191);  // ┐
  scr_put_char(14, 36, kLineAttr, '<');
  scr_put_char(14, 37, kLineAttr, 196);  // ─
  scr_put_char(14, 38, kLineAttr, 193);  // ┴
  scr_put_char(14, 39, kLineAttr, 196);  // ─

  constexpr std::string_view kArrow = "<----";
  // The arrow's row comes straight from the field: sort value 4 gives row 4, line c, and column
  // value 0x40 gives row 10, line i.
  scr_put_text(2 + (work.list_options & settings::OPT_SORT_MASK) / 2, 31, kOnAttr, kArrow);
  scr_put_text(8 + (work.list_options & settings::OPT_COLUMNS_MASK) / 0x20, 31, kOnAttr, kArrow);
  for (const Toggle& t : kToggles) {
    show_state(line_row(t.letter), t.letter < 'N' ? 32 : 73, bit_set(work, t.word, t.bit));
  }
  // These two are not toggles, so they are missing from kToggles and need their own calls; after z
  // both read "off".
  show_state(line_row('L'), 32, (work.list_options & settings::OPT_TREE) != 0);
  show_state(line_row('M'), 32, (work.list_options & settings::OPT_FILES_ONLY) != 0);
}

void apply_option_key(SetupSettings& work, int key) {
  // toupper is defined for unsigned char values and EOF, so anything outside 0 to 255 is dropped
  // first.
  if (key < 0 || key > 0xFF) return;
  const int letter = std::toupper(key);
  uint16_t& options = work.list_options;
  // Replaces the bits under the mask and keeps the others; the value must lie within the mask or
  // it would set bits of other options.
  const auto set_field = [&options](uint16_t mask, uint16_t value) {
    options = static_cast<uint16_t>((options & ~mask) | value);
  };
  switch (letter) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      // 'C' stores 4. This is the inverse of the division by 2 that places the arrow, so the two
      // must change together.
      set_field(settings::OPT_SORT_MASK, static_cast<uint16_t>((letter - 'A') * 2));
      return;
    case 'G':
    case 'H':
    case 'I':
    case 'J':
      // 'I' stores 0x40, matching the division by 0x20 in the drawing.
      set_field(settings::OPT_COLUMNS_MASK, static_cast<uint16_t>((letter - 'G') * 0x20));
      return;
    case 'L':
      // Clearing both bits before setting one keeps them exclusive. Pressing l again leaves it on;
      // z or m turns it off.
      set_field(settings::OPT_TREE | settings::OPT_FILES_ONLY, settings::OPT_TREE);
      return;
    case 'M':
      set_field(settings::OPT_TREE | settings::OPT_FILES_ONLY, settings::OPT_FILES_ONLY);
      return;
    case 'Z':
      set_field(settings::OPT_TREE | settings::OPT_FILES_ONLY, 0);
      return;
    default:
      break;
  }
  // A key without an entry, such as y or a digit, matches nothing and leaves both words as they
  // were.
  for (const Toggle& t : kToggles) {
    if (t.letter != letter) continue;
    uint16_t& word = t.word == Word::Options ? work.list_options : work.list_options2;
    // XOR flips this one bit, so pressing the same letter twice restores the old state.
    word = static_cast<uint16_t>(word ^ t.bit);
  }
}

}  // namespace tarnsetup
