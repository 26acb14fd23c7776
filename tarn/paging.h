// Plain output's pause per screen.
#pragma once

#include "tarn/lister.h"

namespace tarn {

// Counts one plain line; when a screen is full, writes the pause prompt and
// waits for a key. Esc ends the run with code 1 (back to 25 lines first when
// the run asked for that); another key starts the count again at 1.
void pause_line(Lister& lister);

}  // namespace tarn
