// The terminal's resizes and resumes (after Ctrl-Z and fg), and the cursor
// query the inline rows follow them by.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "screen/layer_state.h"
#include "screen/pc.h"
#include "screen/pc_internal.h"
#include "screen/terminal.h"
#include "screen/timings.h"

namespace screen {
namespace {

constexpr auto kCursorQueryTimeout = std::chrono::milliseconds(500);
constexpr Cell kBlank{' ', 0x07};

// After a Ctrl-Z and fg the terminal may show anything (the shell's job
// lines among it): the next present draws the whole picture again (the modes
// are back already). Inline rows are drawn again in place only where they
// mirror the terminal, that is when its cursor was asked for; plain output
// written beside them is not in the picture.
void handle_resume() {
  PcState& s = pc();
  if (!take_resumed_flag() || s.fd < 0) return;
  if (s.presentation == Presentation::FullScreen || s.located) s.presenter.repaint();
}

// The terminal has moved its rows as terminals do on a resize: the row its
// cursor is on stays the cursor's row, rows above it stay above it or go to
// the scrollback, rows below it may be dropped. The inline rows are written
// so that nothing of the output lies below the cursor; asked where the cursor
// is now, the buffer follows the terminal: the rows it kept are the buffer's
// rows, at the terminal's new size.
void follow_inline_resize() {
  PcState& s = pc();
  render_changes();  // what the program wrote so far goes out as it was meant
  send_frame_bytes(true);
  const int from = s.presenter.cursor_row() >= 0 ? s.presenter.cursor_row() : s.bios.cursor_row;
  const std::optional<CursorPosition> now = ask_cursor_position();
  const int to = now ? now->row : std::min(from, s.term_rows - 1);
  const int moved_up = from - to;

  const int rows = s.term_rows;
  const int cols = std::min(s.term_cols, VideoBuffer::kMaxCols);
  VideoBuffer next(rows, cols, kBlank);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < std::min(cols, s.video.cols()); ++c) {
      next.set(r, c, s.video.cell(r + moved_up, c));
    }
  }
  s.video = std::move(next);
  s.video.keep_scrolled_rows(true);
  s.bios.cursor_row = std::clamp(s.bios.cursor_row - moved_up, 0, rows - 1);
  s.bios.cursor_col = std::clamp(s.bios.cursor_col, 0, cols - 1);
  s.presenter.follow_resize(s.video, moved_up, to, now ? now->col : -1, s.term_rows, s.term_cols);
  s.rows_moved_up += moved_up;
}

}  // namespace

// Asks the terminal where its cursor is and waits a short while for the
// answer. A reply later than the wait is still read as a reply (the decoder
// expects it); keys typed meanwhile stay for the key waits.
std::optional<CursorPosition> ask_cursor_position() {
  PcState& s = pc();
  s.cursor_report.reset();
  KeyWaitMode raw;  // the reply is read byte by byte, never echoed
  if (!request_cursor_position(s.fd)) return std::nullopt;
  s.decoder.expect_cursor_report();
  const Clock::time_point until = Clock::now() + terminal_wait(kCursorQueryTimeout);
  while (!s.cursor_report && Clock::now() < until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    std::string bytes;
    if (!read_available(s.fd, bytes, static_cast<int>(std::max<long long>(1, left.count())))) {
      break;
    }
    std::vector<KeyEvent> events;
    s.decoder.feed(bytes, events);
    take_events(events);
  }
  return s.cursor_report;
}

void handle_resize() {
  PcState& s = pc();
  handle_resume();
  if (!take_resize_flag() || s.fd < 0) return;
  if (auto size = query_terminal_size(s.fd)) {
    s.term_rows = size->rows;
    s.term_cols = size->cols;
  }
  s.resized = true;
  if (s.presentation == Presentation::Inline && s.shown && s.located && s.started && !s.finished) {
    follow_inline_resize();
    return;
  }
  s.presenter.set_terminal_size(s.term_rows, s.term_cols);
  if (s.presentation == Presentation::FullScreen) s.presenter.invalidate();
}

}  // namespace screen
