// The PC text screen as a value: a buffer of code page 437 cells with attributes,
// and the emulated BIOS state that goes with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screen {

// One text-mode cell as video memory holds it: character byte, then attribute byte.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Adapter codes as the text-window kit reports them.
enum class Adapter : uint8_t {
  None = 0,
  Mda = 1,
  EgaMono = 2,
  McgaMono = 3,
  VgaMono = 4,
  Hercules = 5,
  HerculesPlus = 6,
  HerculesInColor = 7,
  Cga = 8,
  EgaColor = 9,
  McgaColor = 10,
  VgaColor = 11,
};

// The text video buffer: rows x columns cells, row after row, two bytes a cell,
// so cell (r, c) lies at byte offset r * columns * 2 + c * 2, as in video memory.
// Programs may write bytes() directly; the presenter finds the changes itself.
class VideoBuffer {
 public:
  static constexpr int kMaxRows = 60;
  static constexpr int kMaxCols = 132;

  VideoBuffer(int rows = 25, int cols = 80, Cell fill = Cell{});

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Bytes per row: columns * 2.
  int stride() const { return cols_ * 2; }

  // Changes the geometry; every cell becomes `fill`.
  void resize(int rows, int cols, Cell fill = Cell{});

  // Direct access, like the video segment.
  uint8_t* bytes() { return bytes_.data(); }
  const uint8_t* bytes() const { return bytes_.data(); }

  // Cell access; out-of-range reads give a blank cell, out-of-range writes do nothing.
  Cell cell(int row, int col) const;
  void set(int row, int col, Cell cell);

  // Fills the rectangle (inclusive corners, clipped to the buffer).
  void fill(int top, int left, int bottom, int right, Cell cell);

  // BIOS scroll-up of a rectangle by `lines` (0 or more than its height blanks it);
  // new rows take `attr`. A scroll of the whole screen is also counted, so that an
  // inline presenter can scroll the terminal instead of redrawing it.
  void scroll_up(int top, int left, int bottom, int right, int lines, uint8_t attr);

  // Whole-screen scroll lines since the last call; resets the count.
  int take_full_scrolls();

  // While on, every whole-screen scroll keeps the rows that leave the top, so
  // that an inline presenter can send them to the terminal's scrollback even
  // when they were never presented. Off by default.
  void keep_scrolled_rows(bool on);
  // The rows that left the top since the last call (row after row, `cols()`
  // cells each, oldest first); empties the record.
  std::vector<Cell> take_scrolled_rows();

  // The row's characters as UTF-8 (code page 437 glyphs), for tests and dumps.
  std::string row_text(int row) const;
  // The row's attributes, one byte each.
  std::vector<uint8_t> row_attrs(int row) const;

 private:
  int rows_ = 0;
  int cols_ = 0;
  int full_scrolls_ = 0;
  bool keep_scrolled_ = false;
  std::vector<uint8_t> bytes_;
  std::vector<Cell> scrolled_;
};

// BIOS video state of the emulated PC.
struct BiosState {
  Adapter adapter = Adapter::VgaColor;
  int video_mode = 3;  // 2 BW80, 3 CO80, 7 monochrome
  bool font8x8 = false;
  int cursor_row = 0;  // 0-based
  int cursor_col = 0;
  bool cursor_visible = true;

  bool monochrome() const { return video_mode == 7; }
  // 0xB000 in mode 7, else 0xB800, as programs test it.
  uint16_t video_segment() const { return video_mode == 7 ? 0xB000 : 0xB800; }
};

}  // namespace screen
