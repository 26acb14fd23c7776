// Where the editor stands: the menu shown and the cursor of each menu, kept
// across menu switches so that each menu shows its old cursor again.
#pragma once

namespace tarnsetup {

enum Menu : int {
  MENU_HEADING = 0,
  MENU_EXTENSIONS = 1,
  MENU_TREE = 2,
  MENU_OPTIONS = 3,
};

struct EditorState {
  Menu menu = MENU_HEADING;
  int heading_item = 0;  // 0-9, the selected colour in menu order
  int ext_row = 0;       // 0-6, the selected cell of the extension grid
  int ext_col = 0;       // 0-6
  int tree_level = 0;    // 0-12
  bool quit = false;
};

// The entry of the extension table under the grid cursor.
inline int selected_entry(const EditorState& editor) {
  return 7 * editor.ext_row + editor.ext_col;
}

}  // namespace tarnsetup
