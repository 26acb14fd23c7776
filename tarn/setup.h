// Adapting the option words to the display adapter and to each other, once the
// command line is read.
#pragma once

#include "tarn/lister.h"

namespace tarn {

// Sets screen_rows, screen_cols, restore_rows, search_attrib and columns from
// the adapter and the option words; switches to 43 or 50 lines when asked and
// possible; turns colour off for help, information, ASCII frames and when
// there is no terminal; fixes the sort for tree and by-extension listings.
void setup_display(Lister& lister);

// The columns of the current text mode into screen_cols; returns its rows.
int font_rows(Lister& lister);

}  // namespace tarn
