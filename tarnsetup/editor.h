// The full-screen editor of the working copy: four menus switched by F1-F4,
// colours changed with F5 and F6, extensions added and deleted with F7 and F8,
// option letters in the options menu, F10 to discard every change and ESC to
// quit.
#pragma once

#include "tarnsetup/editor_state.h"
#include "tarnsetup/setup_state.h"

namespace tarnsetup {

// How the user left the editor.
enum class QuitChoice {
  kDiscard,  // quit without writing (nothing changed, or the user said N)
  kSave,     // write the working copy into the file, then quit
};

// Runs the editor on the screen until the user quits. The caller has loaded
// the working copy and counted the extensions, and does the save and the end.
// When no key can come (no terminal and none waiting) it quits without saving.
QuitChoice run_editor(Setup& setup);

// The same from a given editor state, which it leaves as the user left it.
QuitChoice run_editor_from(Setup& setup, EditorState& editor);

}  // namespace tarnsetup
