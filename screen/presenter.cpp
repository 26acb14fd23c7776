#include "screen/presenter.h"

#include <algorithm>

#include "screen/cp437.h"

namespace screen {
namespace {

// What a terminal shows after a clear or a line feed with attributes reset.
constexpr Cell kTerminalBlank{' ', 0x07};
// Longest run of unchanged cells that is ever rewritten instead of moving over it.
constexpr int kMaxRewriteGap = 8;

std::string_view glyph(Cell cell, RenderMode mode) {
  return attr_hidden(cell.attr, mode) ? std::string_view(" ") : cp437_utf8(cell.ch);
}

void append_csi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

std::string absolute_move(int row, int col) {
  std::string s = "\x1b[";
  if (row != 0 || col != 0) s += std::to_string(row + 1);
  if (col != 0) s += ';' + std::to_string(col + 1);
  s += 'H';
  return s;
}

std::string relative_move(int from_row, int from_col, int row, int col) {
  std::string s;
  if (row > from_row) append_csi(s, row - from_row, 'B');
  if (row < from_row) append_csi(s, from_row - row, 'A');
  if (col == from_col) return s;
  std::string direct;
  if (col > from_col) {
    append_csi(direct, col - from_col, 'C');
  } else if (from_col - col == 1) {
    direct = "\b";
  } else {
    append_csi(direct, from_col - col, 'D');
  }
  std::string via_cr = "\r";
  if (col > 0) append_csi(via_cr, col, 'C');
  s += via_cr.size() < direct.size() ? via_cr : direct;
  return s;
}

}  // namespace

void Presenter::assume_shown(const VideoBuffer& buffer) {
  rows_ = buffer.rows();
  cols_ = buffer.cols();
  shadow_.assign(static_cast<size_t>(rows_) * cols_, Cell{});
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) shadow_[static_cast<size_t>(r) * cols_ + c] = buffer.cell(r, c);
  }
  shadow_valid_ = true;
  drawn_top_ = kNothingDrawn;
  cur_row_ = cur_col_ = -1;
  sgr_ = -1;
}

void Presenter::set_terminal_size(int rows, int cols) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  if (rows == term_rows_ && cols == term_cols_) return;
  term_rows_ = rows;
  term_cols_ = cols;
  cur_row_ = cur_col_ = -1;
  if (form_ == PresentForm::FullScreen) shadow_valid_ = false;
}

void Presenter::set_cursor_known(int row, int col) {
  cur_row_ = row;
  cur_col_ = col;
}

void Presenter::follow_resize(const VideoBuffer& buffer, int moved_up, int row, int col,
                              int term_rows, int term_cols) {
  std::vector<Cell> next(static_cast<size_t>(buffer.rows()) * buffer.cols(), kTerminalBlank);
  if (shadow_valid_) {
    for (int r = 0; r < buffer.rows(); ++r) {
      const int from = r + moved_up;
      if (from < 0 || from >= rows_) continue;
      for (int c = 0; c < std::min(cols_, buffer.cols()); ++c) {
        next[static_cast<size_t>(r) * buffer.cols() + c] =
            shadow_[static_cast<size_t>(from) * cols_ + c];
      }
    }
  }
  shadow_.swap(next);
  shadow_valid_ = true;
  rows_ = buffer.rows();
  cols_ = buffer.cols();
  term_rows_ = std::max(term_rows, 1);
  term_cols_ = std::max(term_cols, 1);
  cur_row_ = col >= 0 ? row : -1;
  cur_col_ = col >= 0 ? col : -1;
  if (drawn_top_ < kNothingDrawn) drawn_top_ = std::max(drawn_top_ - moved_up, 0);
}

void Presenter::invalidate() {
  shadow_valid_ = false;
  cur_row_ = cur_col_ = -1;
  sgr_ = -1;
  cursor_shown_ = -1;
}

void Presenter::repaint() {
  if (form_ == PresentForm::FullScreen) {
    invalidate();
    return;
  }
  repaint_pending_ = true;
  cur_row_ = cur_col_ = -1;
  sgr_ = -1;
  cursor_shown_ = -1;
}

int Presenter::visible_rows() const {
  return std::min(rows_, term_rows_);
}
int Presenter::visible_cols() const {
  return std::min(cols_, term_cols_);
}

void Presenter::adopt_geometry(const VideoBuffer& buffer) {
  if (buffer.rows() == rows_ && buffer.cols() == cols_) return;
  if (form_ == PresentForm::FullScreen || !shadow_valid_) {
    rows_ = buffer.rows();
    cols_ = buffer.cols();
    shadow_.assign(static_cast<size_t>(rows_) * cols_, kTerminalBlank);
    if (form_ == PresentForm::FullScreen) shadow_valid_ = false;
    return;
  }
  // Inline: the terminal keeps what it shows where the old geometry covers it.
  std::vector<Cell> next(static_cast<size_t>(buffer.rows()) * buffer.cols(), kTerminalBlank);
  for (int r = 0; r < std::min(rows_, buffer.rows()); ++r) {
    for (int c = 0; c < std::min(cols_, buffer.cols()); ++c) {
      next[static_cast<size_t>(r) * buffer.cols() + c] =
          shadow_[static_cast<size_t>(r) * cols_ + c];
    }
  }
  shadow_.swap(next);
  rows_ = buffer.rows();
  cols_ = buffer.cols();
}

void Presenter::render(const Frame& frame, std::string& out) {
  if (frame.mode != last_mode_) {
    last_mode_ = frame.mode;
    sgr_ = -1;
    if (form_ == PresentForm::FullScreen) shadow_valid_ = false;
  }
  adopt_geometry(frame.buffer);
  if (form_ == PresentForm::Inline) {
    if (!shadow_valid_) {
      // Nothing known about the terminal: take it as blank, never clear it.
      std::fill(shadow_.begin(), shadow_.end(), kTerminalBlank);
      shadow_valid_ = true;
    }
    if (clear_pending_ || !stream_inline(frame, out)) scroll_inline(frame, out);
  }
  if (clear_pending_) {
    clear_pending_ = false;
    out += "\x1b[0m\x1b[H\x1b[2J";
    std::fill(shadow_.begin(), shadow_.end(), kTerminalBlank);
    shadow_valid_ = true;
    drawn_top_ = 0;
    sgr_ = -1;
    cur_row_ = cur_col_ = 0;
  }
  bool redraw = !shadow_valid_;
  if (redraw) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    sgr_ = -1;
    cur_row_ = cur_col_ = 0;
  }
  // A repaint of the inline rows starts at the first row this program drew:
  // the terminal's rows above it were never ours.
  const int repaint_from = repaint_pending_ ? drawn_top_ : kNothingDrawn;
  repaint_pending_ = false;
  for (int r = 0; r < visible_rows(); ++r) {
    const Cell* have = &shadow_[static_cast<size_t>(r) * cols_];
    const bool every_cell = redraw || r >= repaint_from;
    for (int c = 0; c < visible_cols(); ++c) {
      Cell want = frame.buffer.cell(r, c);
      if (!every_cell && want == have[c]) continue;
      move_to(r, c, frame, out);
      put(r, c, want, frame.mode, out);
    }
  }
  shadow_valid_ = true;

  int row = std::clamp(frame.bios.cursor_row, 0, std::max(visible_rows() - 1, 0));
  int col = std::clamp(frame.bios.cursor_col, 0, std::max(visible_cols() - 1, 0));
  move_to(row, col, frame, out);
  int shown = frame.bios.cursor_visible ? 1 : 0;
  if (shown != cursor_shown_) {
    out += shown ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = shown;
  }
}

// Inline rows that scroll go out as a stream: from the first row that
// differs from what the terminal shows, every row in its order, each new one
// brought in by a line feed at the bottom, so that the rows that leave reach
// the scrollback in order. Only moves relative to the cursor are used: a
// terminal resized while the bytes are on their way keeps the cursor's row,
// and the stream goes on from there with nothing lost or doubled.
bool Presenter::stream_inline(const Frame& frame, std::string& out) {
  int n = frame.full_scrolls;
  if (n <= 0 || rows_ <= 0 || rows_ != term_rows_ || cur_row_ < 0 || cur_col_ < 0) return false;
  const std::vector<Cell>* history = frame.scrolled_rows;
  if (history && history->size() != static_cast<size_t>(n) * cols_) history = nullptr;
  // Without the rows themselves, more line feeds than rows only add blank lines.
  if (!history) n = std::min(n, rows_);
  const int total = n + rows_;
  const int cols = visible_cols();

  // Row i of the output as it should end up: the rows that left the top
  // (as the terminal shows them when not known), then the buffer's rows.
  std::vector<Cell> want(static_cast<size_t>(cols_));
  auto logical = [&](int i) {
    for (int c = 0; c < cols_; ++c) {
      Cell cell = kTerminalBlank;
      if (i >= n) {
        cell = frame.buffer.cell(i - n, c);
      } else if (history) {
        cell = (*history)[static_cast<size_t>(i) * cols_ + c];
      } else if (i < rows_) {
        cell = shadow_[static_cast<size_t>(i) * cols_ + c];
      }
      want[static_cast<size_t>(c)] = cell;
    }
  };
  const int every_from = repaint_pending_ ? drawn_top_ : kNothingDrawn;
  repaint_pending_ = false;
  int first = 0;
  for (; first < rows_ && first < every_from; ++first) {
    logical(first);
    const Cell* have = &shadow_[static_cast<size_t>(first) * cols_];
    if (!std::equal(want.begin(), want.begin() + cols, have)) break;
  }

  auto line_feed = [&] {
    // Reset first, or the new row fills with the background colour.
    if (sgr_ != -1) {
      out += "\x1b[0m";
      sgr_ = -1;
    }
    out += cur_col_ == 0 ? "\n" : "\r\n";
    std::move(shadow_.begin() + cols_, shadow_.end(), shadow_.begin());
    std::fill(shadow_.end() - cols_, shadow_.end(), kTerminalBlank);
    if (drawn_top_ < kNothingDrawn) drawn_top_ = std::max(drawn_top_ - 1, 0);
    cur_row_ = rows_ - 1;
    cur_col_ = 0;
  };

  int row = std::min(first, rows_ - 1);
  move_to(row, first < rows_ ? 0 : cur_col_, frame, out);
  if (first >= rows_) line_feed();
  for (int i = first;;) {
    logical(i);
    const bool every_cell = i >= every_from;
    const Cell* have = &shadow_[static_cast<size_t>(row) * cols_];
    for (int c = 0; c < cols; ++c) {
      if (!every_cell && want[static_cast<size_t>(c)] == have[c]) continue;
      move_to(row, c, frame, out);
      put(row, c, want[static_cast<size_t>(c)], frame.mode, out);
    }
    if (++i >= total) break;
    if (row < rows_ - 1) {
      out += cur_col_ == 0 ? "\n" : "\r\n";
      cur_row_ = ++row;
      cur_col_ = 0;
    } else {
      line_feed();
    }
  }
  return true;
}

void Presenter::scroll_inline(const Frame& frame, std::string& out) {
  int n = frame.full_scrolls;
  if (n <= 0 || rows_ <= 0) return;
  const std::vector<Cell>* history = frame.scrolled_rows;
  if (history && history->size() != static_cast<size_t>(n) * cols_) history = nullptr;
  // Without the rows themselves, more line feeds than rows only add blank lines.
  if (!history) n = std::min(n, rows_);

  int bottom = visible_rows() - 1;
  bool region = rows_ < term_rows_;
  if (region) {
    // A buffer shorter than the terminal scrolls only its own rows.
    out += "\x1b[1;" + std::to_string(rows_) + "r";
    cur_row_ = cur_col_ = -1;
  }
  for (int i = 0; i < n; ++i) {
    if (history) {
      // The row about to leave shows what the PC showed when it left.
      const Cell* gone = &(*history)[static_cast<size_t>(i) * cols_];
      for (int c = 0; c < visible_cols(); ++c) {
        if (gone[c] == shadow_[c]) continue;
        move_to(0, c, frame, out);
        put(0, c, gone[c], frame.mode, out);
      }
    }
    move_to(bottom, 0, frame, out);
    // Reset first, or the new row fills with the background colour.
    if (sgr_ != -1) {
      out += "\x1b[0m";
      sgr_ = -1;
    }
    out += '\n';
    std::move(shadow_.begin() + cols_, shadow_.end(), shadow_.begin());
    std::fill(shadow_.end() - cols_, shadow_.end(), kTerminalBlank);
    if (drawn_top_ < kNothingDrawn) drawn_top_ = std::max(drawn_top_ - 1, 0);
    cur_row_ = bottom;
    cur_col_ = 0;
  }
  if (region) {
    out += "\x1b[r";
    cur_row_ = cur_col_ = -1;
  }
}

void Presenter::move_to(int row, int col, const Frame& frame, std::string& out) {
  if (row == cur_row_ && col == cur_col_) return;
  std::string best = absolute_move(row, col);
  if (cur_row_ >= 0 && cur_col_ >= 0) {
    std::string rel = relative_move(cur_row_, cur_col_, row, col);
    // Inline rows never move absolutely once the cursor is known: a resize
    // moves the rows under an absolute position, never under the cursor.
    if (rel.size() < best.size() || form_ == PresentForm::Inline) best = std::move(rel);
    // Rewriting a short run of unchanged cells in the current rendition can
    // cost less than any move over them.
    int gap = col - cur_col_;
    if (row == cur_row_ && gap > 0 && gap <= kMaxRewriteGap && sgr_ >= 0) {
      std::string rewrite;
      const Cell* have = &shadow_[static_cast<size_t>(row) * cols_];
      bool same_look = true;
      for (int c = cur_col_; c < col && same_look; ++c) {
        std::string sgr;
        append_sgr(sgr, sgr_, have[c].attr, frame.mode);
        same_look = sgr.empty();
        rewrite += glyph(have[c], frame.mode);
      }
      if (same_look && rewrite.size() <= best.size()) best = std::move(rewrite);
    }
  }
  out += best;
  cur_row_ = row;
  cur_col_ = col;
}

void Presenter::put(int row, int col, Cell cell, RenderMode mode, std::string& out) {
  append_sgr(out, sgr_, cell.attr, mode);
  sgr_ = cell.attr;
  out += glyph(cell, mode);
  shadow_[static_cast<size_t>(row) * cols_ + col] = cell;
  drawn_top_ = std::min(drawn_top_, row);
  // After the last column the terminal holds a pending wrap; only an absolute
  // move is sure to land where intended. Inline, a carriage return ends it
  // and keeps the cursor's row known.
  if (++cur_col_ >= term_cols_) {
    if (form_ == PresentForm::Inline && cur_row_ >= 0) {
      out += '\r';
      cur_col_ = 0;
    } else {
      cur_row_ = cur_col_ = -1;
    }
  }
}

}  // namespace screen
