// Generation counters of the demos. The counters wrap as the machine words they
// were: 16 bits signed for cyclic and torus (32767 is followed by -32768), 32 bits
// for the epidemic automaton.
#pragma once

#include <cstdint>

namespace automata {

// The 16-bit counter raised by one, wrapping from 32767 to -32768.
constexpr int16_t next_generation(int16_t generation) {
  return static_cast<int16_t>(static_cast<uint16_t>(generation) + 1u);
}

// The 32-bit counter raised by one, wrapping instead of overflowing.
constexpr int32_t next_generation(int32_t generation) {
  return static_cast<int32_t>(static_cast<uint32_t>(generation) + 1u);
}

}  // namespace automata
