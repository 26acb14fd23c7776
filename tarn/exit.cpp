#include "tarn/exit.h"

#include <new>
#include <string>
#include <string_view>

#include "screen/kit.h"
#include "screen/pc.h"
#include "tarn/compose.h"
#include "tarn/paging.h"
#include "tarn/plain_output.h"

namespace tarn {

namespace {

constexpr std::string_view kReturnPrompt = "Press any key to return to 25-line mode...";
constexpr int kPromptCursorCol = 43;

const char* message_of(int code) {
  return code == 2 ? "Out of memory" : "Invalid drive specified";
}

bool returns_to_25_lines(const Lister& lister) {
  return lister.display.restore_rows != lister.display.screen_rows &&
         !lister.opt2(settings::OPT2_LINES_STAY);
}

// The row right after the output, where text on standard output and the
// shell's prompt belong. The composer writes rows without moving the cursor,
// which is still where the output began. After a footer that is the footer's
// empty row (cur_row - 1); otherwise the first row the composer has not
// ended: the row above it holds output then (the banner of a run that wrote
// nothing else, the last row before an Esc at a pause), never to be cleared.
int row_after_output(const Lister& lister) {
  const DisplayState& d = lister.display;
  return d.after_empty_row ? d.cur_row - 1 : d.cur_row;
}

void cursor_after_output(Lister& lister) {
  if (!lister.display.composer_started) return;
  screen::set_cursor(row_after_output(lister), 0);
}

void clear_to_end_of_row(const Lister& lister) {
  screen::VideoBuffer& video = screen::video();
  const screen::BiosState& bios = screen::bios();
  video.fill(bios.cursor_row, bios.cursor_col, bios.cursor_row, video.cols() - 1,
             screen::Cell{' ', lister.display.start_attr});
}

[[noreturn]] void exit_colour(Lister& lister) {
  DisplayState& d = lister.display;
  cursor_after_output(lister);
  if (returns_to_25_lines(lister)) {
    const uint8_t attr = lister.settings.emphasis_color;
    screen::scr_put_text(d.cur_row, d.cur_col, attr, kReturnPrompt);
    screen::set_cursor(d.cur_row, kPromptCursorCol);
    wait_for_key(lister);
    screen::scr_put_text(d.cur_row, d.cur_col, attr, std::string(kReturnPrompt.size(), ' '));
    cursor_after_output(lister);
    // Keep the last rows of output in view on the 25-line screen, with the
    // row after them as the cursor's row.
    const int after = row_after_output(lister);
    if (d.screen_rows > d.restore_rows && after > 24) {
      scroll_screen(lister, after - 24);
      d.cur_row -= after - 24;
      screen::set_cursor(24, 0);
    }
    screen::scr_set_lines(25);
  }
  // Without the composer nothing of ours is on the screen to tidy.
  if (d.composer_started) clear_to_end_of_row(lister);
  end_run(lister, 0);
}

}  // namespace

void end_run(Lister& lister, int code) {
  lister.out->flush();
  throw RunEnd{code};
}

uint16_t wait_for_key(Lister& lister) {
  lister.out->flush();  // a prompt on standard output shows before the wait
  const uint16_t key = screen::read_key();
  if (screen::break_taken()) end_run(lister, screen::kBreakExitCode);
  return key;
}

void exit_lister(Lister& lister, int code) {
  follow_terminal(lister);
  const bool colour = lister.opt2(settings::OPT2_COLOR);
  if (code == 1 || code == 2) {
    if (colour) {
      cursor_after_output(lister);
      screen::present();
    }
    write_plain(lister, std::string("\n") + message_of(code) + "\n\n");
    end_run(lister, code);
  }
  if (colour) exit_colour(lister);
  if (returns_to_25_lines(lister)) {
    // A prompt is for the eye: output to a pipe or a file never waits.
    if (lister.listing.out_is_terminal) {
      write_plain(lister, kReturnPrompt);
      wait_for_key(lister);
      write_plain(lister, "\n");  // the shell starts on a fresh line
    }
    screen::scr_set_lines(25);
  }
  end_run(lister, 0);
}

int run_to_end(Lister& lister, const std::function<void()>& body) {
  int code = 0;
  try {
    try {
      body();
    } catch (const std::bad_alloc&) {
      exit_lister(lister, 2);
    }
  } catch (const RunEnd& end) {
    code = end.code;
  }
  return screen::finish_program(code);
}

}  // namespace tarn
