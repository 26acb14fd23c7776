#include "automata/torus_rules.h"

namespace automata {

void torus_step(const TorusGrid& shown, TorusGrid& next) {
  constexpr int height = TorusGrid::kHeight;
  for (int i = 1; i <= TorusGrid::kCols; ++i) {
    const uint8_t* p = shown.column(i);
    uint8_t* q = next.column(i);
    // Branch-free so that the column is worked out many cells at a time.
    for (int j = 1; j <= TorusGrid::kRows; ++j) {
      const uint8_t s = p[j];
      const uint8_t t = s == TorusGrid::kStates ? 1 : static_cast<uint8_t>(s + 1);
      const bool advances =
          (p[j - height] == t) | (p[j + height] == t) | (p[j - 1] == t) | (p[j + 1] == t);
      q[j] = advances ? t : q[j];
    }
  }
}

}  // namespace automata
