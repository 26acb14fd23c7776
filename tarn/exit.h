// The only ways the lister ends. Every end unwinds to run_to_end, the top of
// the run, by one non-local exit (RunEnd); nothing below it ends the process,
// so that a write in progress is finished or abandoned cleanly.
#pragma once

#include <functional>

#include "tarn/lister.h"

namespace tarn {

// The lister's one non-local exit: thrown by end_run only, caught only by
// run_to_end. It never leaves the lister.
struct RunEnd {
  int code = 0;
};

// Ends the run with `code`: 1 writes "Invalid drive specified", 2 "Out of
// memory" (each as "\n%s\n\n" on standard output); 0 returns a 43/50-line
// screen to 25 lines when the run asked for that, and in colour mode leaves the
// cursor at the start of the first row after the output.
[[noreturn]] void exit_lister(Lister& lister, int code);

// Writes out the plain output and ends the run with `code` (unwinds to run_to_end).
[[noreturn]] void end_run(Lister& lister, int code);

// Waits for a key; a Ctrl-Break during the wait ends the run (code 255).
uint16_t wait_for_key(Lister& lister);

// Runs `body`, which ends by exit_lister or end_run, and finishes the program:
// returns the exit status for main (255 after a Ctrl-Break, 2 after a failed
// write or when memory runs out, with its message).
int run_to_end(Lister& lister, const std::function<void()>& body);

}  // namespace tarn
