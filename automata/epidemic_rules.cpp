#include "automata/epidemic_rules.h"

#include "automata/epidemic_kernels.h"

#include <cmath>

namespace automata {

namespace {

constexpr std::array<uint8_t, 10> kLevelChars = {219, 178, 177, 176, 31, 30, 240, 61, 45, 32};

}  // namespace

void epidemic_wrap(EpidemicGrid& grid) {
  constexpr int last_col = EpidemicGrid::kCols;
  constexpr int last_row = EpidemicGrid::kRows;
  for (int j = 1; j <= last_row; ++j) {
    grid.set(0, j, grid.get(last_col, j));
    grid.set(last_col + 1, j, grid.get(1, j));
  }
  for (int i = 1; i <= last_col; ++i) {
    grid.set(i, 0, grid.get(i, last_row));
    grid.set(i, last_row + 1, grid.get(i, 1));
  }
}

void epidemic_step(EpidemicGrid& current, EpidemicGrid& previous, const EpidemicParams& params,
                   EpidemicKernel kernel) {
  previous = current;
  epidemic_wrap(previous);
  // The vector kernels count every neighbour, which holds for an ill level of
  // 1 or more; at 0 a neighbour at level 0 is not counted.
  if (params.ill_level == 0) kernel = EpidemicKernel::Literal;
  switch (kernel) {
    case EpidemicKernel::Literal:
      epidemic_step_literal(previous, current, params);
      break;
    case EpidemicKernel::Lanes2:
      epidemic_step_lanes2(previous, current, params);
      break;
    case EpidemicKernel::Fastest:
    case EpidemicKernel::Lanes4:
      epidemic_step_lanes4(previous, current, params);
      break;
  }
}

uint8_t epidemic_colour(double level) {
  if (!std::isfinite(level)) return 0;
  // fmod is exact, so this is the low eight bits of the truncated level for any
  // magnitude, as the machine's two's complement byte would hold them.
  double low = std::fmod(std::trunc(level), 256.0);
  if (low < 0) low += 256.0;
  return static_cast<uint8_t>(low);
}

uint8_t epidemic_char(double level) {
  if (!(level >= 1.0)) return kLevelChars[0];
  if (level >= 9.0) return kLevelChars[9];
  return kLevelChars[static_cast<int>(level)];
}

}  // namespace automata
