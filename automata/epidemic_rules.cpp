#include "automata/epidemic_rules.h"

#include <cmath>
#include <cstring>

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

void epidemic_step(EpidemicGrid& current, EpidemicGrid& previous, const EpidemicParams& params) {
  previous = current;
  epidemic_wrap(previous);

  const int ill_level = params.ill_level;
  const double ill_above = ill_level - 1;
  const double ill_from = ill_level;

  // A healthy cell's new level depends only on how many neighbours are counted
  // and how many are ill (0 to 4 each), so the 25 possible values are worked
  // out once per generation rather than once per cell.
  double healthy[5][5];
  for (int counted = 0; counted <= 4; ++counted) {
    for (int ill = 0; ill <= 4; ++ill) {
      healthy[counted][ill] = std::trunc(static_cast<double>(counted) / params.k1 +
                                         static_cast<double>(ill) / params.k2);
    }
  }

  constexpr int height = EpidemicGrid::kHeight;
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    const double* p = previous.column(i);
    double* out = current.column(i);
    for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
      const double s = p[j];
      const double left = p[j - height];
      const double right = p[j + height];
      const double up = p[j - 1];
      const double down = p[j + 1];
      const int ill =
          (left > ill_above) + (right > ill_above) + (up > ill_above) + (down > ill_above);
      const int counted = (left > 0 || left < ill_from) + (right > 0 || right < ill_from) +
                          (up > 0 || up < ill_from) + (down > 0 || down < ill_from);
      // trunc(s) <= 0 is s < 1, and for s of 1 or more trunc(s) >= ill_level is
      // s >= ill_level: the comparisons stay on the real values, which cannot
      // overflow a conversion to an integer however large they grow.
      double level;
      if (s < 1.0) {
        level = healthy[counted][ill];
      } else if (s >= ill_from) {
        level = 0.0;
      } else {
        level = (s + left + right + up + down) / counted + params.g;
      }
      out[j] = level;
    }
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
