// Plain output's pause per screen.
#pragma once

#include "tarn/lister.h"

namespace tarn {

// Takes a resize of the terminal: the composer's row moves with the rows the
// terminal kept, and rows that are the terminal's follow its new height.
void follow_terminal(Lister& lister);

// The rows of one page at this moment: the rows in use, never more than the
// terminal shows now (a resize is taken first).
int page_rows(Lister& lister);

// Counts one plain line; when a screen is full, writes the pause prompt and
// waits for a key. Esc ends the run with code 1 (back to 25 lines first when
// the run asked for that); another key starts the count again at 1.
void pause_line(Lister& lister);

}  // namespace tarn
