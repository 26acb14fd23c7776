#include "tarn/paging.h"

#include "screen/kit.h"
#include "screen/pc.h"
#include "tarn/exit.h"
#include "tarn/plain_output.h"

namespace tarn {

void pause_line(Lister& lister) {
  DisplayState& d = lister.display;
  ++d.plain_lines;
  if (d.plain_lines < d.screen_rows) return;

  write_plain(lister, "Press any key to continue (or ESC to exit)");
  // An extended key arrives whole (0, then its scan code) in one read.
  const uint16_t key = wait_for_key(lister);
  if ((key & 0xFF) == 27) {
    if (d.restore_rows != d.screen_rows && !lister.opt2(settings::OPT2_LINES_STAY)) {
      screen::scr_set_lines(25);
    }
    end_run(lister, 1);
  }
  write_plain(lister, "\n");
  d.plain_lines = 1;  // the prompt line counts
}

}  // namespace tarn
