#include "tarnsetup/editor.h"

#include "screen/kit.h"
#include "screen/pc.h"

namespace tarnsetup {

namespace {

constexpr uint16_t kEscape = 27;

}  // namespace

// The cleared screen; Esc quits. With nothing to edit yet the working copy
// never differs from the file, so the quit never asks to save.
QuitChoice run_editor(Setup& setup) {
  screen::scr_clear();
  for (;;) {
    // A terminal that hangs up leaves nobody to type: quit without saving.
    if (!screen::has_terminal()) return QuitChoice::kDiscard;
    const uint16_t key = screen::read_key();
    if ((key & 0xFF) != kEscape) continue;
    if (!settings_changed(setup)) return QuitChoice::kDiscard;
    return QuitChoice::kSave;
  }
}

}  // namespace tarnsetup
