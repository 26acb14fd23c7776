// The 9-state cyclic automaton of `cyclic`: 25 rows by 80 columns, no
// wrap-around, a cell advancing to its successor state when one of its (up to
// four) neighbours already holds it.
#pragma once

#include <array>
#include <cstdint>

#include "automata/simd_bytes.h"
#include "screen/video.h"

namespace automata {

// One generation's states, one byte per cell (0 to 8). The cells sit inside a
// one-cell border that holds a value no state equals, so that an edge cell sees
// only its real neighbours (three on an edge, two in a corner) without a test.
class CyclicGrid {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kStates = 9;
  static constexpr int kStride = kCols + 2;
  static constexpr uint8_t kOutside = 0xFF;

  CyclicGrid();

  uint8_t get(int row, int col) const { return cells_[index(row, col)]; }
  void set(int row, int col, uint8_t state) { cells_[index(row, col)] = state; }

  // The first cell of a row; the cells of the rows above and below lie kStride
  // bytes away, the border cells one byte before column 0 and after column 79.
  const uint8_t* row(int r) const { return &cells_[index(r, 0)]; }
  uint8_t* row(int r) { return &cells_[index(r, 0)]; }

 private:
  static constexpr int index(int row, int col) { return (row + 1) * kStride + col + 1; }
  std::array<uint8_t, (kRows + 2) * kStride> cells_;
};

// The state that follows `state` in the cycle (8 is followed by 0).
constexpr uint8_t cyclic_successor(uint8_t state) {
  return state == CyclicGrid::kStates - 1 ? 0 : static_cast<uint8_t>(state + 1);
}

// The character (code page 437) and attribute that show each state: light
// grey (0x07) and white (0x0F) shades, darkening through the cycle.
inline constexpr std::array<screen::Cell, CyclicGrid::kStates> kCyclicCells = {{
    {32, 0x07},
    {176, 0x07},
    {177, 0x07},
    {176, 0x0F},
    {178, 0x07},
    {219, 0x07},
    {177, 0x0F},
    {178, 0x0F},
    {219, 0x0F},
}};

// Works out the next generation: `next` receives the successor of each cell of
// `current` whose neighbours (above, below, left, right, none beyond the edges)
// include it, and the cell's own state otherwise. Reads only `current`.
void cyclic_advance(const CyclicGrid& current, CyclicGrid& next);

// One generation: cyclic_advance, then `changed(row, col, state)` for each
// cell that advanced, row by row from the top, with its new state.
template <class Changed>
void cyclic_step(const CyclicGrid& current, CyclicGrid& next, Changed&& changed) {
  cyclic_advance(current, next);
  static_assert(CyclicGrid::kCols % 8 == 0);
  for (int r = 0; r < CyclicGrid::kRows; ++r) {
    const uint8_t* before = current.row(r);
    const uint8_t* after = next.row(r);
    for (int c = 0; c < CyclicGrid::kCols; c += 8) {
      simd::for_each_difference8(before + c, after + c,
                                 [&](int i, uint8_t s) { changed(r, c + i, s); });
    }
  }
}

// Where the demo writes its cells: the text buffer of the video mode in use.
struct TextBuffer {
  uint16_t segment = 0xB800;  // 0xB000 in monochrome mode 7, else 0xB800
  uint8_t* bytes = nullptr;   // cell (r, c) at r * stride + c * 2
  int stride = 160;
};

// The text buffer for the BIOS's video mode: the monochrome segment in mode 7,
// the colour segment otherwise. This host has one buffer behind both segments.
TextBuffer text_buffer_for_mode(const screen::BiosState& bios, screen::VideoBuffer& video);

// Writes the state's character and attribute into buffer cell (row, col).
inline void put_cyclic_cell(const TextBuffer& buffer, int row, int col, uint8_t state) {
  const screen::Cell cell = kCyclicCells[state];
  uint8_t* at = buffer.bytes + row * buffer.stride + col * 2;
  at[0] = cell.ch;
  at[1] = cell.attr;
}

}  // namespace automata
