/*
 * Advances the torus by one generation, sixteen cells at a time. It reads neighbours from `shown`
 * alone, so torus_show must first refresh the wrapped border and make both grids agree.
 */
#include "automata/torus_rules.h"

#include "automata/simd_bytes.h"

namespace automata {

void torus_step(const TorusGrid& shown, TorusGrid& next) {
  using simd::Bytes;
  constexpr int width = TorusGrid::kWidth;
  // Five loads of 16 cover the 80 columns exactly, so no store touches border column 81.
  static_assert(TorusGrid::kCols % simd::kByteLanes == 0);
  const Bytes last = simd::splat(TorusGrid::kStates);
  const Bytes one = simd::splat(1);
  for (int j = 1; j <= TorusGrid::kRows; ++j) {
    const uint8_t* in = shown.row(j) + 1;
    uint8_t* out = next.row(j) + 1;
    for (int i = 0; i < TorusGrid::kCols; i += simd::kByteLanes) {
      const uint8_t* at = in + i;
      const Bytes s = simd::load(at);
      const auto wraps = s == last;
      // A lane in state 10 gets 1, one in state 4 gets 5.
      const Bytes t = simd::select(wraps, one, s + one);
      const auto advances = (simd::load(at - 1) == t) | (simd::load(at + 1) == t) |
                            (simd::load(at - width) == t) | (simd::load(at + width) == t);
      simd::store(out + i, simd::select(advances, t, simd::load(out + i)));
    }
  }
}

}  // namespace automata
