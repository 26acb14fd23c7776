// The vector epidemic kernels against the literal one, bit for bit, on
// arbitrary grids and parameters.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "automata/epidemic_kernels.h"
#include "automata/epidemic_rules.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using automata::EpidemicGrid;
  fuzz::FuzzInput input(data, size);
  automata::EpidemicParams params;
  params.k1 = static_cast<uint8_t>(1 + input.byte() % 255);
  params.k2 = static_cast<uint8_t>(1 + input.byte() % 255);
  params.ill_level = static_cast<uint8_t>(1 + input.byte() % 255);
  params.g = static_cast<int16_t>(input.word()) / 64.0;
  const int generations = 1 + input.byte() % 4;

  // Levels as the program makes them: whole numbers from 0 to the ill level,
  // or fractions of them; the rest of the input fills the grid cell by cell.
  EpidemicGrid start;
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
      if (input.empty()) break;
      const uint8_t b = input.byte();
      start.set(i, j, b & 0x80 ? (b & 0x7F) / 8.0 : b % (params.ill_level + 1));
    }
  }

  EpidemicGrid literal = start, lanes2 = start, lanes4 = start, previous;
  for (int n = 0; n < generations; ++n) {
    automata::epidemic_step(literal, previous, params, automata::EpidemicKernel::Literal);
    automata::epidemic_step(lanes2, previous, params, automata::EpidemicKernel::Lanes2);
    automata::epidemic_step(lanes4, previous, params, automata::EpidemicKernel::Lanes4);
    for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
      for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
        const uint64_t want = std::bit_cast<uint64_t>(literal.get(i, j));
        FUZZ_CHECK(std::bit_cast<uint64_t>(lanes2.get(i, j)) == want);
        FUZZ_CHECK(std::bit_cast<uint64_t>(lanes4.get(i, j)) == want);
      }
    }
  }
  return 0;
}
