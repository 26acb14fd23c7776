/*
 * Keeps the text screen as one byte array and does BIOS-style fills and scrolls on it, clipping
 * rectangles to the buffer. A scroll of the whole screen also leaves a trace for an inline
 * presenter: a line count and, while keeping is on, the departing rows. The take_ methods hand
 * these over and reset them, so a second caller would find nothing.
 */
#include "screen/video.h"

#include <algorithm>

#include "screen/cp437.h"

namespace screen {

VideoBuffer::VideoBuffer(int rows, int cols, Cell fill) {
  resize(rows, cols, fill);
}

void VideoBuffer::resize(int rows, int cols, Cell fill) {
  rows_ = std::max(rows, 1);
  cols_ = std::max(cols, 1);
  bytes_.resize(static_cast<size_t>(rows_) * cols_ * 2);
  for (size_t i = 0; i < bytes_.size(); i += 2) {
    bytes_[i] = fill.ch;
    bytes_[i + 1] = fill.attr;
  }
  // The count and the kept rows describe the old geometry, so they go; keep_scrolled_ stays as it
  // was.
  full_scrolls_ = 0;
  scrolled_.clear();
}

Cell VideoBuffer::cell(int row, int col) const {
  // follow_inline_resize leans on this: rows shifted past either end of the buffer read as blanks.
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return Cell{};
  size_t at = static_cast<size_t>(row) * stride() + col * 2;
  return Cell{bytes_[at], bytes_[at + 1]};
}

void VideoBuffer::set(int row, int col, Cell cell) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
  size_t at = static_cast<size_t>(row) * stride() + col * 2;
  bytes_[at] = cell.ch;
  bytes_[at + 1] = cell.attr;
}

void VideoBuffer::fill(int top, int left, int bottom, int right, Cell cell) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, cols_ - 1);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) set(r, c, cell);
  }
}

void VideoBuffer::scroll_up(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, cols_ - 1);
  if (top > bottom || left > right || lines < 0) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  bool whole = top == 0 && left == 0 && bottom == rows_ - 1 && right == cols_ - 1;
  // The rows must be saved before the copy below overwrites them.
  if (whole && keep_scrolled_) {
    for (int r = 0; r < lines; ++r) {
      for (int c = 0; c < cols_; ++c) scrolled_.push_back(cell(r, c));
    }
  }
  size_t width_bytes = static_cast<size_t>(right - left + 1) * 2;
  // Going downwards, each row is read before it is overwritten. With 25 rows and 2 lines, rows
  // 2-24 land on 0-22 and 23-24 are blanked; when lines equals the height, nothing is copied.
  for (int r = top; r + lines <= bottom; ++r) {
    std::copy_n(bytes_.begin() + static_cast<size_t>(r + lines) * stride() + left * 2, width_bytes,
                bytes_.begin() + static_cast<size_t>(r) * stride() + left * 2);
  }
  fill(bottom - lines + 1, left, bottom, right, Cell{' ', attr});
  if (whole) full_scrolls_ += lines;
}

int VideoBuffer::take_full_scrolls() {
  int n = full_scrolls_;
  full_scrolls_ = 0;
  return n;
}

void VideoBuffer::keep_scrolled_rows(bool on) {
  keep_scrolled_ = on;
  if (!on) scrolled_.clear();
}

std::vector<Cell> VideoBuffer::take_scrolled_rows() {
  std::vector<Cell> out;
  out.swap(scrolled_);
  return out;
}

std::string VideoBuffer::row_text(int row) const {
  std::string out;
  for (int c = 0; c < cols_; ++c) out += cp437_utf8(cell(row, c).ch);
  return out;
}

std::vector<uint8_t> VideoBuffer::row_attrs(int row) const {
  std::vector<uint8_t> out;
  out.reserve(cols_);
  for (int c = 0; c < cols_; ++c) out.push_back(cell(row, c).attr);
  return out;
}

}  // namespace screen
