#include "tarnsetup/editor.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "screen/kit.h"
#include "screen/pc.h"
#include "tarnsetup/menus.h"
#include "tarnsetup/options_menu.h"

namespace tarnsetup {
namespace {

// Codes of the special keys: ESC, then the scan codes of function and arrow keys.
constexpr int kEsc = 27;
constexpr int kF1 = 59;
constexpr int kF4 = 62;
constexpr int kF5 = 63;
constexpr int kF6 = 64;
constexpr int kF7 = 65;
constexpr int kF8 = 66;
constexpr int kF10 = 68;
constexpr int kUp = 72;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kDown = 80;
constexpr int kBackspace = 8;

constexpr uint8_t kPromptAttr = 0x0C;
constexpr uint8_t kRefusalAttr = 0x8C;  // blinking light red

// The extension list holds at most this many entries, so that its end marker
// stays clear of the tree colours (the last 13 entries).
constexpr int kMaxExtensions = settings::EXT_TABLE_SIZE - settings::TREE_LEVELS - 1;

struct EditorKey {
  bool special = false;  // ESC, or a key that sends a zero first
  int code = 0;          // the character, or for a special key its scan code (27 for ESC)
};

// The next key, or nothing when no key can come (no terminal and none
// waiting, or a Ctrl-Break has ended the run): the editor then leaves without
// changing anything.
std::optional<EditorKey> next_key() {
  if (!screen::has_terminal() && !screen::key_ready()) return std::nullopt;
  const uint16_t key = screen::read_key();
  if (screen::break_taken()) return std::nullopt;
  const int ch = key & 0xFF;
  if (ch == 0) return EditorKey{true, key >> 8};
  if (ch == kEsc) return EditorKey{true, kEsc};
  return EditorKey{false, ch};
}

bool is_yes(int key) {
  return key == 'Y' || key == 'y';
}
bool is_no(int key) {
  return key == 'N' || key == 'n';
}

// Opens the dialog window over the key legend with its lines centred in it,
// waits for a key and closes it; returns the key.
int ask_in_window(std::string_view line1, std::string_view line2 = {}) {
  screen::scr_window_open(19, 0, 24, 79, 1, 0x13, 0x00);
  screen::scr_window_centre(1, kPromptAttr, line1);
  if (!line2.empty()) screen::scr_window_centre(2, kPromptAttr, line2);
  const int key = screen::scr_window_getkey();
  screen::scr_window_close();
  return key;
}

// --- cursor moves ---

void move_heading(EditorState& editor, int key) {
  if (key == kLeft || key == kUp) editor.heading_item = (editor.heading_item + 9) % 10;
  if (key == kRight || key == kDown) editor.heading_item = (editor.heading_item + 1) % 10;
}

void move_in_grid(EditorState& editor, int key, int last) {
  if (last < 0) {
    editor.ext_row = 0;
    editor.ext_col = 0;
    return;
  }
  const auto beyond = [&] { return selected_entry(editor) > last; };
  switch (key) {
    case kLeft:
      editor.ext_col = editor.ext_col == 0 ? kGridColumns - 1 : editor.ext_col - 1;
      if (beyond()) editor.ext_col = last % kGridColumns;
      break;
    case kRight:
      editor.ext_col = editor.ext_col == kGridColumns - 1 ? 0 : editor.ext_col + 1;
      if (beyond()) editor.ext_col = 0;
      break;
    case kUp:
      editor.ext_row = editor.ext_row == 0 ? last / kGridColumns : editor.ext_row - 1;
      if (beyond()) editor.ext_row -= 1;
      break;
    case kDown:
      editor.ext_row += 1;
      if (beyond()) editor.ext_row = 0;
      break;
    default:
      return;
  }
  // A cursor left past the list (a deletion of the last entry, a discard)
  // that the moves above cannot bring back lands on the last entry.
  if (beyond() || editor.ext_row < 0) {
    editor.ext_row = last / kGridColumns;
    editor.ext_col = last % kGridColumns;
  }
}

void move_tree(EditorState& editor, int key) {
  if (key == kUp) {
    editor.tree_level = (editor.tree_level + settings::TREE_LEVELS - 1) % settings::TREE_LEVELS;
  }
  if (key == kDown) editor.tree_level = (editor.tree_level + 1) % settings::TREE_LEVELS;
}

void move_cursor(const Setup& setup, EditorState& editor, int key) {
  if (editor.menu == MENU_OPTIONS) return;
  if (editor.menu == MENU_TREE && key != kUp && key != kDown) return;
  draw_marks(setup, editor, Marks::Blank);
  switch (editor.menu) {
    case MENU_HEADING:
      move_heading(editor, key);
      break;
    case MENU_EXTENSIONS:
      move_in_grid(editor, key, last_grid_entry(setup));
      break;
    case MENU_TREE:
      move_tree(editor, key);
      break;
    case MENU_OPTIONS:
      break;
  }
  draw_marks(setup, editor, Marks::Show);
}

// --- colours ---

// The colour byte F5 and F6 change in the current menu, or null when the
// cursor is on no item (an empty extension list, a cell past its end).
uint8_t* colour_target(Setup& setup, const EditorState& editor) {
  switch (editor.menu) {
    case MENU_HEADING:
      return &setup.work.colours[editor.heading_item];
    case MENU_EXTENSIONS: {
      const int entry = selected_entry(editor);
      if (entry > last_grid_entry(setup)) return nullptr;
      return &setup.work.ext_table[entry].color;
    }
    case MENU_TREE:
      return &setup.work.ext_table[settings::EXT_TABLE_SIZE - 1 - editor.tree_level].color;
    case MENU_OPTIONS:
      break;
  }
  return nullptr;
}

// F5 (foreground, bits 0-3) or F6 (the high nibble: background, 8-15 blinking).
void change_colour(Setup& setup, const EditorState& editor, bool background) {
  uint8_t* target = colour_target(setup, editor);
  if (target == nullptr) return;
  // The logo must never hide itself: its foreground and high nibble may not be
  // equal.
  const bool logo = editor.menu == MENU_HEADING && editor.heading_item == kLogoColour;
  const std::string_view prompt = background
                                      ? "Enter new background color (SPACE toggles, ESC ends): "
                                      : "Enter new foreground color (SPACE toggles, ESC ends): ";
  for (;;) {
    show_message(prompt, kPromptAttr);
    const int choice = screen::scr_get_choice("0123456789abcdefABCDEF ", kEsc);
    const int current = background ? *target >> 4 : *target & 0x0F;
    const int other = background ? *target & 0x0F : *target >> 4;
    const bool toggle = choice == ' ';
    bool refused = false;
    int value = -1;
    if (toggle) {
      value = (current + 1) % 16;
      if (logo && value == other) value = (value + 1) % 16;
    } else if (choice >= '0' && choice <= '9') {
      value = choice - '0';
    } else if (choice >= 'A' && choice <= 'F') {
      value = choice - 'A' + 10;
    }
    if (!toggle && logo && value == other) {
      refused = true;
      value = -1;
    }
    if (value >= 0) {
      *target = static_cast<uint8_t>(background ? (value << 4) | (*target & 0x0F)
                                                : (*target & 0xF0) | value);
    }
    draw_menu(setup, editor);
    if (refused) show_message("It's not NICE to hide my logo!!", kRefusalAttr);
    if (!toggle) return;
  }
}

// --- extensions ---

// Characters a new extension may hold: the blank, punctuation that a file
// name can carry, digits, letters, underscore, braces and tilde.
bool extension_char_accepted(int ch) {
  return (ch >= 32 && ch <= 38) || ch == 40 || ch == 41 || ch == 43 || ch == 45 ||
         (ch >= 48 && ch <= 57) || (ch >= 64 && ch <= 90) || ch == 95 || (ch >= 97 && ch <= 123) ||
         ch == 125 || ch == 126;
}

void add_extension(Setup& setup, const EditorState& editor) {
  if (setup.last_ext + 1 >= kMaxExtensions) {
    draw_menu(setup, editor);
    show_message("No room for another extension!!", kRefusalAttr);
    return;
  }
  const uint8_t colour = setup.work.colours[kDefaultFileColour];
  screen::scr_put_text(18, 15, kPromptAttr, "Enter your new extension: ");
  screen::scr_put_char(18, 42, colour, '.');
  std::string typed;
  while (typed.size() < 3) {
    const std::optional<EditorKey> key = next_key();
    if (!key || (key->special && key->code == kEsc)) {
      draw_menu(setup, editor);
      return;
    }
    if (!key->special && key->code == kBackspace) {
      if (typed.empty()) continue;
      screen::scr_put_char(18, 42 + static_cast<int>(typed.size()), colour, ' ');
      typed.pop_back();
      continue;
    }
    // Any other special key counts as the character of its scan code.
    if (!extension_char_accepted(key->code)) continue;
    const char ch = static_cast<char>(std::toupper(key->code));
    typed += ch;
    screen::scr_put_char(18, 42 + static_cast<int>(typed.size()), colour, static_cast<uint8_t>(ch));
  }
  settings::ExtColorEntry& added = setup.work.ext_table[setup.last_ext + 1];
  added.color = colour;
  added.text[0] = '.';
  for (int i = 0; i < 3; ++i) added.text[i + 1] = typed[i];
  added.text[4] = '\0';
  settings::ExtColorEntry& end = setup.work.ext_table[setup.last_ext + 2];
  std::string_view marker = settings::EXT_END_MARKER;
  for (size_t i = 0; i < sizeof end.text; ++i) end.text[i] = i < marker.size() ? marker[i] : '\0';
  count_extensions(setup);
  draw_menu(setup, editor);
}

void delete_extension(Setup& setup, const EditorState& editor) {
  const int entry = selected_entry(editor);
  if (entry > last_grid_entry(setup)) return;
  const int last_copied = std::min(setup.last_ext + 1, settings::EXT_TABLE_SIZE - 1);
  for (int i = entry + 1; i <= last_copied; ++i)
    setup.work.ext_table[i - 1] = setup.work.ext_table[i];
  count_extensions(setup);
  draw_menu(setup, editor);
}

// --- discard and quit ---

void discard_changes(Setup& setup, const EditorState& editor) {
  if (!is_yes(ask_in_window("DISCARD ALL CHANGES?? <Y/N>"))) return;
  load_settings(setup);
  count_extensions(setup);
  draw_menu(setup, editor);
}

// The quit key: at once when nothing changed, else after the save question.
std::optional<QuitChoice> ask_quit(const Setup& setup) {
  if (!settings_changed(setup)) return QuitChoice::kDiscard;
  const int key = ask_in_window("SAVE CHANGES BEFORE QUITTING?? <Y/N>",
                                "Any key besides 'Y' or 'N' stays here");
  if (is_yes(key)) return QuitChoice::kSave;
  if (is_no(key)) return QuitChoice::kDiscard;
  return std::nullopt;
}

void handle_special(Setup& setup, EditorState& editor, int code, std::optional<QuitChoice>& quit) {
  const bool colour_menu = editor.menu != MENU_OPTIONS;
  switch (code) {
    case kEsc:
      quit = ask_quit(setup);
      break;
    case kF5:
    case kF6:
      if (colour_menu) change_colour(setup, editor, code == kF6);
      break;
    case kF7:
      if (editor.menu == MENU_EXTENSIONS) add_extension(setup, editor);
      break;
    case kF8:
      if (editor.menu == MENU_EXTENSIONS) delete_extension(setup, editor);
      break;
    case kF10:
      discard_changes(setup, editor);
      break;
    case kUp:
    case kLeft:
    case kRight:
    case kDown:
      move_cursor(setup, editor, code);
      break;
    default:
      if (code >= kF1 && code <= kF4) {
        editor.menu = static_cast<Menu>(code - kF1);
        draw_menu(setup, editor);
      }
      break;  // F9 and every other special key mean nothing here
  }
}

}  // namespace

QuitChoice run_editor(Setup& setup) {
  EditorState editor;
  return run_editor_from(setup, editor);
}

QuitChoice run_editor_from(Setup& setup, EditorState& editor) {
  draw_menu(setup, editor);
  std::optional<QuitChoice> quit;
  while (!quit) {
    const std::optional<EditorKey> key = next_key();
    if (!key) return QuitChoice::kDiscard;
    if (key->special) {
      handle_special(setup, editor, key->code, quit);
    } else if (editor.menu == MENU_OPTIONS) {
      apply_option_key(setup.work, key->code);
      draw_menu(setup, editor);
    }
  }
  editor.quit = true;
  return *quit;
}

}  // namespace tarnsetup
