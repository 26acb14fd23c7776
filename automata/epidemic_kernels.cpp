#include "automata/epidemic_kernels.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace automata {

void epidemic_step_literal(const EpidemicGrid& previous, EpidemicGrid& current,
                           const EpidemicParams& params) {
  // Truncation stays in doubles (std::trunc), so a level however large never
  // overflows a conversion to an integer.
  const int ill_level = params.ill_level;
  const double ill_above = ill_level - 1;
  const double ill_from = ill_level;

  // A healthy cell's new level depends only on how many neighbours are counted
  // and how many are ill (0 to 4 each): 25 values, worked out once.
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
      double level;
      if (std::trunc(s) <= 0) {
        level = healthy[counted][ill];
      } else if (std::trunc(s) >= ill_from) {
        level = 0.0;
      } else {
        level = (s + left + right + up + down) / counted + params.g;
      }
      out[j] = level;
    }
  }
}

namespace {

// The rule for an ill level of 1 or more, where every neighbour is counted
// (any level is above 0 or below the ill level), so the count is 4 and the
// division by it is exact as a multiplication by 0.25.
//
// `lanes` levels at a time, in the vector types that GCC and Clang provide on
// every target (SSE2, AVX or NEON registers). A comparison gives a mask per
// lane and a vector condition chooses lane by lane, without branches. The
// vectors never cross a function boundary, so no calling convention for them
// is involved.
using Levels2 = double __attribute__((vector_size(16)));
using Lanes2 = int64_t __attribute__((vector_size(16)));
using Levels4 = double __attribute__((vector_size(32)));
using Lanes4 = int64_t __attribute__((vector_size(32)));

template <class Levels, class Lanes>
[[gnu::always_inline]] inline void step_all_counted_by(const EpidemicGrid& previous,
                                                       EpidemicGrid& current,
                                                       const EpidemicParams& params) {
  constexpr int lanes = sizeof(Levels) / sizeof(double);
  static_assert(sizeof(Lanes) == sizeof(Levels));
  static_assert(EpidemicGrid::kRows % lanes == 0);

  const Levels zero = {};
  const Lanes no_bits = {};
  const Levels ill_above = zero + (params.ill_level - 1.0);
  const Levels ill_from = zero + static_cast<double>(params.ill_level);
  const Levels g = zero + params.g;
  const Lanes one_bits = no_bits + std::bit_cast<int64_t>(1.0);
  // A healthy cell's new level for 0 to 4 ill neighbours, as bits to choose from.
  Lanes healthy[5];
  Levels counts[5];
  for (int ill = 0; ill <= 4; ++ill) {
    const double level = std::trunc(4.0 / params.k1 + static_cast<double>(ill) / params.k2);
    healthy[ill] = no_bits + std::bit_cast<int64_t>(level);
    counts[ill] = zero + static_cast<double>(ill);
  }

  constexpr int height = EpidemicGrid::kHeight;
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    const double* p = previous.column(i);
    double* out = current.column(i);
    for (int j = 1; j <= EpidemicGrid::kRows; j += lanes) {
      Levels s, left, right, up, down;
      std::memcpy(&s, p + j, sizeof s);
      std::memcpy(&left, p + j - height, sizeof left);
      std::memcpy(&right, p + j + height, sizeof right);
      std::memcpy(&up, p + j - 1, sizeof up);
      std::memcpy(&down, p + j + 1, sizeof down);
      // Counted in doubles: SSE2 compares doubles, but not 64-bit integers.
      const Levels ill = __builtin_bit_cast(Levels, one_bits & (left > ill_above)) +
                         __builtin_bit_cast(Levels, one_bits & (right > ill_above)) +
                         __builtin_bit_cast(Levels, one_bits & (up > ill_above)) +
                         __builtin_bit_cast(Levels, one_bits & (down > ill_above));
      const Lanes healthy_level = ill < counts[1]   ? healthy[0]
                                  : ill < counts[2] ? healthy[1]
                                  : ill < counts[3] ? healthy[2]
                                  : ill < counts[4] ? healthy[3]
                                                    : healthy[4];
      const Levels infected_level = (s + left + right + up + down) * 0.25 + g;
      // trunc(s) <= 0 is s < 1, and for s of 1 or more trunc(s) >= ill_level is
      // s >= ill_level: the tests stay on the real values, which no conversion
      // to an integer can overflow however large they grow.
      const Lanes is_healthy = s < (zero + 1.0);
      const Lanes is_ill = s >= ill_from;
      const Levels sick_level = is_ill ? zero : infected_level;
      const Lanes level = is_healthy ? healthy_level : __builtin_bit_cast(Lanes, sick_level);
      std::memcpy(out + j, &level, sizeof level);
    }
  }
}

}  // namespace

#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
[[gnu::target("avx2")]] static void step_all_counted_avx2(const EpidemicGrid& previous,
                                                          EpidemicGrid& current,
                                                          const EpidemicParams& params) {
  step_all_counted_by<Levels4, Lanes4>(previous, current, params);
}
#endif

void epidemic_step_lanes2(const EpidemicGrid& previous, EpidemicGrid& current,
                          const EpidemicParams& params) {
  step_all_counted_by<Levels2, Lanes2>(previous, current, params);
}

bool epidemic_has_lanes4() {
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

void epidemic_step_lanes4(const EpidemicGrid& previous, EpidemicGrid& current,
                          const EpidemicParams& params) {
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
  if (epidemic_has_lanes4()) {
    step_all_counted_avx2(previous, current, params);
    return;
  }
#endif
  epidemic_step_lanes2(previous, current, params);
}

}  // namespace automata
