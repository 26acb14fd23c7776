// Writing the working copy back into the lister's file.
#pragma once

#include "tarnsetup/setup_state.h"

namespace tarnsetup {

// Clears the screen and shows "Writing changes to file", stores the working
// copy into the file image and replaces the file with the image in one step.
// Returns 0, or 3 after the system error report "Failure updating TARN.EXE"
// when the file could not be replaced; the file is then as it was.
int save_settings(Setup& setup);

}  // namespace tarnsetup
