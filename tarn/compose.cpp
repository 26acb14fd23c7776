#include "tarn/compose.h"

#include <algorithm>

#include "screen/kit.h"
#include "screen/pc.h"
#include "tarn/exit.h"
#include "tarn/paging.h"

namespace tarn {

namespace {

constexpr std::string_view kPausePrompt = "Press any key to continue (or ESC to exit)";
constexpr int kPauseCursorCol = 43;

void put_cell(Lister& lister, int col, screen::Cell cell) {
  if (col >= 0 && col < kRowCells) lister.display.row_cells[static_cast<size_t>(col)] = cell;
}

// Copies cells 0 to cur_col of the composed row (at most screen_cols) to the
// screen row cur_row; the rest of the screen row keeps what it showed.
void copy_row(Lister& lister) {
  DisplayState& d = lister.display;
  screen::VideoBuffer& video = screen::video();
  if (d.cur_row < 0 || d.cur_row >= video.rows()) return;
  const int count = std::min({d.cur_col + 1, d.screen_cols, video.cols()});
  uint8_t* row = video.bytes() + static_cast<size_t>(d.cur_row) * video.stride();
  for (int col = 0; col < count; ++col) {
    row[col * 2] = d.row_cells[static_cast<size_t>(col)].ch;
    row[col * 2 + 1] = d.row_cells[static_cast<size_t>(col)].attr;
  }
}

void end_row(Lister& lister) {
  DisplayState& d = lister.display;
  follow_terminal(lister);
  copy_row(lister);
  d.after_empty_row = false;
  d.cur_col = 0;
  next_row(lister);
  refill_row(lister);
  ++d.page_lines;
  ++d.rows_since_pause;
  if (lister.opt(settings::OPT_PAUSE)) {
    const int rows = page_rows(lister);
    if (rows > 1 && d.rows_since_pause >= rows - 1) pause_screen(lister);
  }
}

void put_text(Lister& lister, std::string_view text, int attr) {
  DisplayState& d = lister.display;
  const int length = static_cast<int>(text.size());
  if (d.cur_col + length > d.screen_cols) end_row(lister);
  for (int i = 0; i < length; ++i) {
    put_cell(lister, d.cur_col + i,
             screen::Cell{static_cast<uint8_t>(text[static_cast<size_t>(i)]),
                          static_cast<uint8_t>(attr)});
  }
  d.cur_col += length;
}

}  // namespace

void next_row(Lister& lister) {
  DisplayState& d = lister.display;
  // The rows go where the terminal shows them: a screen of fewer rows than
  // the terminal (a 25-row adapter) pages by its own rows, but scrolls the
  // whole terminal, so that every row reaches the scrollback.
  if (d.cur_row + 1 >= screen::video().rows()) {
    scroll_screen(lister, 1);
  } else {
    ++d.cur_row;
  }
  // The terminal's cursor stays after the output: a terminal that is resized
  // keeps the cursor's row and what is above it, never what is below.
  screen::set_cursor(d.cur_row, 0);
}

void refill_row(Lister& lister) {
  DisplayState& d = lister.display;
  const std::string& pattern = lister.row_templates[static_cast<size_t>(d.columns)];
  const uint8_t attr = lister.settings.frame_color;
  for (int col = 0; col < d.screen_cols && col < kRowCells; ++col) {
    const uint8_t ch = col < static_cast<int>(pattern.size())
                           ? static_cast<uint8_t>(pattern[static_cast<size_t>(col)])
                           : uint8_t{' '};
    d.row_cells[static_cast<size_t>(col)] = screen::Cell{ch, attr};
  }
}

void compose_line(Lister& lister, std::string_view text, int value, ComposeMode mode) {
  DisplayState& d = lister.display;
  text = text.substr(0, text.find('\0'));
  switch (mode) {
    case COMPOSE_PUT:
      put_text(lister, text, value);
      break;
    case COMPOSE_END:
      put_text(lister, text, value);
      if (d.cur_col > 0) end_row(lister);
      break;
    case COMPOSE_SKIP:
      d.cur_col += value;
      break;
    case COMPOSE_START:
      follow_terminal(lister);
      d.page_lines = 0;
      d.rows_since_pause = 0;
      d.cur_col = 0;
      refill_row(lister);
      d.cur_row = screen::bios().cursor_row;
      d.composer_started = true;
      break;
  }
}

void scroll_screen(Lister& lister, int lines) {
  // The BIOS scroll on every adapter (a host terminal has no snow for line
  // feeds to avoid), over the whole screen, which is the terminal's: a
  // 25-row adapter's rows scroll into the scrollback as the terminal's do.
  screen::VideoBuffer& video = screen::video();
  video.scroll_up(0, 0, video.rows() - 1, video.cols() - 1, lines, lister.display.start_attr);
}

void pause_screen(Lister& lister) {
  DisplayState& d = lister.display;
  d.rows_since_pause = 0;
  screen::scr_put_text(d.cur_row, d.cur_col, lister.settings.normal_color, kPausePrompt);
  screen::set_cursor(d.cur_row, kPauseCursorCol);
  // An extended key arrives whole (0, then its scan code) in one read.
  const uint16_t key = wait_for_key(lister);
  if ((key & 0xFF) == 27) exit_lister(lister, 0);
}

}  // namespace tarn
