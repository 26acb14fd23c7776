// Colour output: the line composer builds one screen row of cells and copies
// it straight into the video buffer at its own row, scrolling the screen at
// the bottom and pausing per screen. The console cursor does not move.
#pragma once

#include <string_view>

#include "tarn/lister.h"

namespace tarn {

enum ComposeMode {
  COMPOSE_PUT,    // put the text in the value's attribute; a text that does not fit
                  // ends the row first
  COMPOSE_END,    // as COMPOSE_PUT, then end the row unless it is empty
  COMPOSE_SKIP,   // move the column by the value (may be negative)
  COMPOSE_START,  // start at the console cursor's row with a fresh row
};

// The line composer. `text` is code page 437 bytes (one cell each); for
// COMPOSE_PUT and COMPOSE_END `value` is its attribute, for COMPOSE_SKIP a
// column count, for COMPOSE_START unused. May pause, and end the run on Esc.
void compose_line(Lister& lister, std::string_view text, int value, ComposeMode mode);

// Fills the shown cells of the composed row from the current row template in
// frame_color; cells past the template's 80 columns are blanks.
void refill_row(Lister& lister);

// Moves the composer to the next row, scrolling the whole screen at its
// bottom; the cursor follows, at the start of that row.
void next_row(Lister& lister);

// Scrolls the whole screen up by `lines`, new rows in start_attr.
void scroll_screen(Lister& lister, int lines);

// The colour-mode pause at the composer's row: prompt, cursor after it, one
// key; Esc ends the run with code 0.
void pause_screen(Lister& lister);

}  // namespace tarn
