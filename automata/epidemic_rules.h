// The epidemic automaton of `vallbyc` and `vallby`: 80 columns by 24 rows of
// infection levels on a wrapped grid. Below 1 a cell is healthy, from 1 up to
// just below the ill level infected, at the ill level or above ill.
#pragma once

#include <array>
#include <cstdint>

namespace automata {

// The constants the dialogue asks for, with their starting values.
struct EpidemicParams {
  uint8_t k1 = 3;         // divisor for the counted neighbours of a healthy cell
  uint8_t k2 = 1;         // divisor for the ill neighbours of a healthy cell
  double g = 1.0;         // growth of an infected cell per generation; 0 or less ends
  uint8_t ill_level = 9;  // the level at which a cell is ill
};

// One grid of levels, 82 columns by 26 rows: columns 1 to 80 and rows 1 to 24
// are the cells, column 0, column 81, row 0 and row 25 the border that receives
// the wrap-around copies. Stored column after column, the order of the update.
class EpidemicGrid {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 24;
  static constexpr int kWidth = kCols + 2;
  static constexpr int kHeight = kRows + 2;

  EpidemicGrid() { levels_.fill(0.0); }

  // (col, row) with the border included: col 0 to 81, row 0 to 25.
  double get(int col, int row) const { return levels_[index(col, row)]; }
  void set(int col, int row, double level) { levels_[index(col, row)] = level; }

  // Row 0 of a column; the neighbouring columns lie kHeight values away.
  const double* column(int col) const { return &levels_[index(col, 0)]; }
  double* column(int col) { return &levels_[index(col, 0)]; }

 private:
  static constexpr int index(int col, int row) { return col * kHeight + row; }
  std::array<double, kWidth * kHeight> levels_;
};

// Fills the border of `grid` with the wrap-around copies of its edge cells:
// column 0 from column 80, column 81 from column 1, then row 0 from row 24 and
// row 25 from row 1. The corners are left alone; no rule reads them.
void epidemic_wrap(EpidemicGrid& grid);

// How a step is worked out. All give the same levels, bit for bit.
enum class EpidemicKernel {
  Fastest,  // the widest vectors the processor has
  Literal,  // one cell at a time, the rule as it reads
  Lanes2,   // two cells at a time
  Lanes4,   // four at a time where the processor has AVX2, else two
};

// One generation: `previous` becomes a copy of `current` with the wrap-around
// border, and every cell of `current` takes its new level from `previous`:
//  - healthy (level below 1): counted / k1 + ill count / k2, truncated;
//  - ill (level truncated at ill_level or more): 0;
//  - infected (otherwise): the sum of its level and its four neighbours' divided
//    by the counted neighbours, plus g.
// An ill neighbour is one above ill_level - 1; a counted neighbour one above 0
// or below ill_level. k1 and k2 must be 1 or more.
void epidemic_step(EpidemicGrid& current, EpidemicGrid& previous, const EpidemicParams& params,
                   EpidemicKernel kernel = EpidemicKernel::Fastest);

// Calls `draw(col, row, level)` for every cell, column by column, each from the top.
template <class Draw>
void epidemic_draw(const EpidemicGrid& grid, Draw&& draw) {
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    const double* column = grid.column(i);
    for (int j = 1; j <= EpidemicGrid::kRows; ++j) draw(i, j, column[j]);
  }
}

// The text colour `vallbyc` gives a level: the level truncated toward zero,
// taken modulo 256 (16 and more blink in the colour of the low four bits). A
// level too large to be a whole number in range has no low bits left: 0.
uint8_t epidemic_colour(double level);

// The character (code page 437) `vallby` shows for a level, by the level
// truncated toward zero: full block for healthy through the shades and signs
// to blank for level 9. Levels of 10 and more show as level 9.
uint8_t epidemic_char(double level);

}  // namespace automata
