#include "tarn/paging.h"

#include <algorithm>

#include "screen/kit.h"
#include "screen/pc.h"
#include "tarn/exit.h"
#include "tarn/plain_output.h"

namespace tarn {

void follow_terminal(Lister& lister) {
  const screen::InlineChange change = screen::take_inline_change();
  if (!change.resized) return;
  DisplayState& d = lister.display;
  const int rows = screen::terminal_rows();
  if (d.rows_follow_terminal) {
    d.screen_rows = rows;
    d.restore_rows = rows;
  }
  if (!d.composer_started) return;
  const int last_row = screen::video().rows() - 1;
  d.cur_row = std::clamp(d.cur_row - change.rows_moved_up, 0, last_row);
  // Rows of this page that the terminal no longer shows above the output
  // were not seen on this page.
  d.rows_since_pause = std::min(d.rows_since_pause, d.cur_row);
}

int page_rows(Lister& lister) {
  follow_terminal(lister);
  const int rows = lister.display.screen_rows;
  return screen::has_terminal() ? std::min(rows, screen::terminal_rows()) : rows;
}

void pause_line(Lister& lister) {
  // A page is paused for the eye: output to a pipe or a file has no page to
  // read, so it never waits and never touches the terminal.
  if (!lister.listing.out_is_terminal) return;
  DisplayState& d = lister.display;
  ++d.plain_lines;
  if (d.plain_lines < page_rows(lister)) return;

  write_plain(lister, "Press any key to continue (or ESC to exit)");
  // An extended key arrives whole (0, then its scan code) in one read.
  const uint16_t key = wait_for_key(lister);
  if ((key & 0xFF) == 27) {
    // The prompt's line is ended, so that the shell starts on a fresh line.
    write_plain(lister, "\n");
    if (d.restore_rows != d.screen_rows && !lister.opt2(settings::OPT2_LINES_STAY)) {
      screen::scr_set_lines(25);
    }
    end_run(lister, 1);
  }
  write_plain(lister, "\n");
  d.plain_lines = 1;  // the prompt line counts
}

}  // namespace tarn
