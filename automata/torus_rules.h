// The 10-state cyclic automaton of `torus`: 80 columns by 22 rows whose edges
// wrap around, a cell advancing to its successor state when one of its four
// neighbours already holds it.
#pragma once

#include <array>
#include <cstdint>

namespace automata {

// One grid of states 1 to 10 (0 only before the first show), 82 columns by 24
// rows: columns 1 to 80 and rows 1 to 22 are the cells, column 0, column 81,
// row 0 and row 23 the border that holds the wrap-around copies. Stored row
// after row, so that the step works along whole rows.
class TorusGrid {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 22;
  static constexpr int kWidth = kCols + 2;
  static constexpr int kHeight = kRows + 2;
  static constexpr uint8_t kStates = 10;

  TorusGrid() { cells_.fill(0); }

  // (col, row) with the border included: col 0 to 81, row 0 to 23.
  uint8_t get(int col, int row) const { return cells_[index(col, row)]; }
  void set(int col, int row, uint8_t state) { cells_[index(col, row)] = state; }

  // Column 0 of a row; the rows above and below lie kWidth bytes away.
  const uint8_t* row(int r) const { return &cells_[index(0, r)]; }
  uint8_t* row(int r) { return &cells_[index(0, r)]; }

 private:
  static constexpr int index(int col, int row) { return row * kWidth + col; }
  std::array<uint8_t, kWidth * kHeight> cells_;
};

// The state that follows `state` in the cycle (10 is followed by 1).
constexpr uint8_t torus_successor(uint8_t state) {
  return state == TorusGrid::kStates ? 1 : static_cast<uint8_t>(state + 1);
}

// The character (code page 437) that shows each state; the picture darkens from
// state 1 (blank) to state 10 (full block). Index 0 is no state.
inline constexpr std::array<uint8_t, TorusGrid::kStates + 1> kTorusChars = {
    32, 32, 46, 45, 61, 240, 254, 176, 177, 178, 219};

// Shows `next`: the border of `shown` takes the wrap-around copies of `next`'s
// edge cells, `draw(col, row, state)` is called column by column (each from the
// top) for every cell whose state in `shown` differs from `next`, and `shown`
// takes `next`'s states. Afterwards the two agree on every cell.
template <class Draw>
void torus_show(TorusGrid& shown, const TorusGrid& next, Draw&& draw) {
  constexpr int last_col = TorusGrid::kCols;
  constexpr int last_row = TorusGrid::kRows;
  for (int j = 1; j <= last_row; ++j) {
    shown.set(0, j, next.get(last_col, j));
    shown.set(last_col + 1, j, next.get(1, j));
  }
  for (int i = 1; i <= last_col; ++i) {
    shown.set(i, 0, next.get(i, last_row));
    shown.set(i, last_row + 1, next.get(i, 1));
  }
  for (int i = 1; i <= last_col; ++i) {
    for (int j = 1; j <= last_row; ++j) {
      const uint8_t s = next.get(i, j);
      if (shown.get(i, j) != s) {
        draw(i, j, s);
        shown.set(i, j, s);
      }
    }
  }
}

// One step: a cell of `next` takes the successor of its state in `shown` when a
// neighbour in `shown` (left, right, up, down, the border supplying the wrapped
// ones) holds that successor; otherwise it keeps its state in `next`, which
// after a show equals its state in `shown`.
void torus_step(const TorusGrid& shown, TorusGrid& next);

}  // namespace automata
