// How long the screen layer waits, from the layer's configuration (the
// environment, read once per program):
//  - DOSDELAY scales the programs' timed pauses, as a percentage (100 by
//    default; 10 makes a 3-second pause 0.3 s, 0 skips them), as a turbo
//    switch made the PC's delays shorter;
//  - DOSTERMWAIT scales the waits on the terminal, as a percentage (100 by
//    default): the wait that tells a lone Esc from a sequence and the waits
//    for the answer to a cursor query. A slow link wants more, a test less.
#pragma once

#include <chrono>

namespace screen {

// A timed pause as DOSDELAY scales it (0 when it skips them).
std::chrono::milliseconds scaled_delay(std::chrono::milliseconds delay);

// A wait on the terminal as DOSTERMWAIT scales it, never below 1 ms.
std::chrono::milliseconds terminal_wait(std::chrono::milliseconds wait);

}  // namespace screen
