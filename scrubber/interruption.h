// Whether Ctrl-Break has ended the run. The screen layer of this build takes
// a Ctrl-Break inside the console call that meets it (at console output or a
// key test) and ends the program there with status 255, so this never holds
// yet. A screen layer that unwinds to the run function instead (every later
// key wait then returns Enter at once) reports the break here: swap the body
// for its own test (screen::break_taken). Every loop of the run checks it, so
// that no file is asked about, deleted or changed once the break is taken.
#pragma once

namespace scrubber {

inline bool break_taken() {
  return false;
}

}  // namespace scrubber
