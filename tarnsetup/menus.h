// The editor's screens: the frame common to all menus (title, rules, key
// legend), the colour panel, and the items of the heading, extension and tree
// colour menus with their selection marks.
#pragma once

#include <cstdint>
#include <string_view>

#include "tarnsetup/editor_state.h"
#include "tarnsetup/setup_state.h"

namespace tarnsetup {

inline constexpr std::string_view kVersion = "Ver. 2.03";
// The extension grid: 7 columns of 7 rows.
inline constexpr int kGridColumns = 7;
inline constexpr int kGridRows = 7;

// Where text of `length` starts when centred between columns a and b.
constexpr int centred_column(int a, int b, int length) {
  return (a + b) / 2 - length / 2;
}

// The title line, " TARN setup program, Ver. 2.03 ".
std::string_view title_text();

// The text of tree level 0-12 in the tree colours menu ("<root>", "_subdir1", ...).
std::string_view tree_level_name(int level);

// Redraws the whole screen for the editor's menu from the working copy.
void draw_menu(const Setup& setup, const EditorState& editor);

// Draws the selection marks "<" and ">" of menus 0-2 at the editor's cursor,
// or blanks them (the screen is not redrawn). Nothing in menu 3.
enum class Marks { Show, Blank };
void draw_marks(const Setup& setup, const EditorState& editor, Marks marks);

// A prompt or message of the colour menus: centred between columns 1 and 58
// on row 18.
void show_message(std::string_view text, uint8_t attr);

// The last grid cell the extensions menu shows: the last extension, within
// the 49 cells of the grid; -1 when the list is empty.
int last_grid_entry(const Setup& setup);

}  // namespace tarnsetup
