// The full-screen editor of the working copy.
#pragma once

#include "tarnsetup/setup_state.h"

namespace tarnsetup {

// How the user left the editor.
enum class QuitChoice {
  kDiscard,  // quit without writing (nothing changed, or the user said N)
  kSave,     // write the working copy into the file, then quit
};

// Runs the editor on the screen until the user quits. The caller has loaded
// the working copy and counted the extensions, and does the save and the end.
QuitChoice run_editor(Setup& setup);

}  // namespace tarnsetup
