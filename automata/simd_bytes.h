// Sixteen cells of one byte at a time, in the vector types that GCC and Clang
// provide on every target (an SSE2 or NEON register). A comparison gives all
// ones in each lane where it holds, so states are chosen bit by bit.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace automata::simd {

using Bytes = uint8_t __attribute__((vector_size(16)));
using ByteMask = int8_t __attribute__((vector_size(16)));
constexpr int kByteLanes = 16;

inline Bytes load(const uint8_t* at) {
  Bytes v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

inline void store(uint8_t* at, Bytes v) {
  std::memcpy(at, &v, sizeof v);
}

inline Bytes splat(uint8_t value) {
  Bytes v;
  for (int i = 0; i < kByteLanes; ++i) v[i] = value;
  return v;
}

inline Bytes bytes_of(ByteMask mask) {
  return std::bit_cast<Bytes>(mask);
}

// `if_true` where the mask is set, `if_false` elsewhere.
inline Bytes select(ByteMask mask, Bytes if_true, Bytes if_false) {
  const Bytes m = bytes_of(mask);
  return (if_true & m) | (if_false & ~m);
}

// Calls `visit(i, b[i])` for each i in [0, 8) where a[i] != b[i], in order:
// eight cells compared at once, since most runs of eight have at most a few
// changes when little moves, and cost little more than a byte loop when all do.
template <class Visit>
inline void for_each_difference8(const uint8_t* a, const uint8_t* b, Visit&& visit) {
  uint64_t wa;
  uint64_t wb;
  std::memcpy(&wa, a, 8);
  std::memcpy(&wb, b, 8);
  uint64_t diff = wa ^ wb;
  while (diff != 0) {
    int i;
    if constexpr (std::endian::native == std::endian::little) {
      i = std::countr_zero(diff) / 8;
      diff &= ~(uint64_t{0xFF} << (8 * i));
    } else {
      i = std::countl_zero(diff) / 8;
      diff &= ~(uint64_t{0xFF} << (56 - 8 * i));
    }
    visit(i, b[i]);
  }
}

}  // namespace automata::simd
