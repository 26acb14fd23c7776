#include "tarn/paging.h"

#include <cstdio>

#include "screen/kit.h"
#include "screen/pc.h"
#include "tarn/exit.h"

namespace tarn {

void pause_line(Lister& lister) {
  DisplayState& d = lister.display;
  ++d.plain_lines;
  if (d.plain_lines < d.screen_rows) return;

  std::fputs("Press any key to continue (or ESC to exit)", lister.out);
  std::fflush(lister.out);
  // An extended key arrives whole (0, then its scan code) in one read.
  const uint16_t key = screen::read_key();
  if ((key & 0xFF) == 27) {
    if (d.restore_rows != d.screen_rows && !lister.opt2(settings::OPT2_LINES_STAY)) {
      screen::scr_set_lines(25);
    }
    end_run(lister, 1);
  }
  std::fputs("\n", lister.out);
  d.plain_lines = 1;  // the prompt line counts
}

}  // namespace tarn
