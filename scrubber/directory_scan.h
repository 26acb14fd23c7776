// The first pass over a drive: every directory read once, by reading threads
// of their own, while the program's own thread keeps the screen alive. The
// status line names the directory read last (at most about ten times a
// second) and Ctrl-Break is looked for all the while, so that a slow disk
// neither freezes the run screen nor delays the end a user asks for.
#pragma once

#include <vector>

#include "dos/walker.h"
#include "scrubber/scrubber_state.h"

namespace scrubber {

// Reads every directory of `walk` and returns, by the walker's index, which
// of them hold a file the run's rules may choose (a directory past the end
// holds none). Once a Ctrl-Break is taken no further directory is read and
// the result is incomplete: the caller checks screen::break_taken().
std::vector<char> scan_directories(const Scrubber& state, dos::Walker& walk);

}  // namespace scrubber
