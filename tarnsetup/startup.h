// The setup program's start: the lister's file opened, read whole and its
// block found, with the messages and exit statuses of every failure.
#pragma once

#include "tarnsetup/setup_state.h"

namespace tarnsetup {

// Reads `setup.file_path` into `setup` (image, body offset, the look and
// target a save needs). Returns 0 to go on, or the exit status after its
// message: 255 when the file cannot be opened for reading and writing, 127
// without memory for the image, 80 for a file over the size bound, 81 for a
// short read, 85 without the settings block, 2 when standard output fails.
int open_lister_file(Setup& setup);

}  // namespace tarnsetup
