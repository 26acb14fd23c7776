// An emulated slow disk: DOSREADDELAY=<milliseconds> makes every directory
// read take that much longer, as a network share, an optical disc or a floppy
// does. For trying, and testing, what programs show during long reads.
#pragma once

namespace dos {

// Waits the configured delay (none when DOSREADDELAY is unset or not a
// number from 1 to 10000); called at the start of every directory read.
void emulate_slow_read();

}  // namespace dos
