// The only ways the lister ends.
#pragma once

#include "tarn/lister.h"

namespace tarn {

// Ends the run with `code`: 1 writes "Invalid drive specified", 2 "Out of
// memory" (each as "\n%s\n\n" on standard output); 0 returns a 43/50-line
// screen to 25 lines when the run asked for that, and in colour mode leaves the
// cursor at the start of the first row after the output.
[[noreturn]] void exit_lister(Lister& lister, int code);

// Flushes the plain output and ends the process with `code`, terminal restored.
[[noreturn]] void end_run(Lister& lister, int code);

}  // namespace tarn
