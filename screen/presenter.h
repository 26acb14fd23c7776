// Makes a terminal show a video buffer: a pure function from (what the
// terminal shows, what it should show) to bytes. No I/O here.
#pragma once

#include <string>
#include <vector>

#include "screen/sgr.h"
#include "screen/video.h"

namespace screen {

enum class PresentForm {
  // Drawn from the top-left corner; the first frame clears the terminal.
  FullScreen,
  // The buffer mirrors the visible terminal; whole-screen scrolls become line
  // feeds at the bottom so that rows go into the terminal's scrollback.
  Inline,
};

// One picture to present.
struct Frame {
  const VideoBuffer& buffer;
  const BiosState& bios;
  RenderMode mode = RenderMode::Colour;
  // Whole-screen scroll lines since the last frame (Inline only), and the rows
  // that left the top in that time, oldest first (may be empty).
  int full_scrolls = 0;
  const std::vector<Cell>* scrolled_rows = nullptr;
};

class Presenter {
 public:
  explicit Presenter(PresentForm form = PresentForm::FullScreen) : form_(form) {}

  PresentForm form() const { return form_; }

  // Inline: the terminal already shows `buffer`, so cells equal to it are never sent.
  void assume_shown(const VideoBuffer& buffer);

  // The terminal's size; output is clipped to it. In the full-screen form a
  // change redraws everything.
  void set_terminal_size(int rows, int cols);

  // Inline: the terminal's cursor is at (row, col) of the buffer now.
  void set_cursor_known(int row, int col);
  // The buffer row the terminal's cursor is on, -1 when unknown.
  int cursor_row() const { return cur_row_; }
  // Inline: the terminal was resized, moving what it shows up by `moved_up`
  // rows (negative: down), with its cursor now at (row, col; col -1 when
  // unknown); `buffer` is the buffer at the terminal's new size, as it
  // follows.
  void follow_resize(const VideoBuffer& buffer, int moved_up, int row, int col, int term_rows,
                     int term_cols);

  // Forgets what the terminal shows: the next full-screen frame clears and
  // draws everything.
  void invalidate();

  // The terminal may show anything (a suspended program was resumed): the
  // next frame draws every visible cell again. Full screen: as invalidate().
  // Inline: in place, without clearing, so the rows above stay in the
  // terminal's scrollback.
  void repaint();

  // The whole screen was cleared: the next frame clears the terminal's screen
  // first, so that no old text shows through blank cells (the inline form
  // otherwise never sends a cell it takes as already shown).
  void clear_terminal() { clear_pending_ = true; }

  // Appends the bytes that bring the terminal to `frame` (changed cells, the
  // cursor at the BIOS cursor, shown or hidden as the BIOS says).
  void render(const Frame& frame, std::string& out);

 private:
  void adopt_geometry(const VideoBuffer& buffer);
  void scroll_inline(const Frame& frame, std::string& out);
  bool stream_inline(const Frame& frame, std::string& out);
  void write_row_changes(const Frame& frame, const Cell* want, int row, std::string& out);
  void draw_row(const Frame& frame, const Cell* want, int row, std::string& out);
  void move_to(int row, int col, const Frame& frame, std::string& out);
  void put(int row, int col, Cell cell, RenderMode mode, std::string& out);
  int visible_rows() const;
  int visible_cols() const;

  PresentForm form_;
  int term_rows_ = 25;
  int term_cols_ = 80;
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Cell> shadow_;  // what the terminal shows, rows_ x cols_
  bool shadow_valid_ = false;
  RenderMode last_mode_ = RenderMode::Colour;
  int cur_row_ = -1;  // terminal cursor, -1 when unknown
  int cur_col_ = -1;
  int sgr_ = -1;           // attribute the terminal draws with, -1 when unknown
  int cursor_shown_ = -1;  // -1 unknown, 0 hidden, 1 shown
  bool clear_pending_ = false;
  bool repaint_pending_ = false;
  // Inline: the topmost row this presenter has drawn in, following scrolls.
  static constexpr int kNothingDrawn = 1 << 30;
  int drawn_top_ = kNothingDrawn;
};

}  // namespace screen
