// The run of `cyclic`, in the pieces its main loop and the benchmarks share.
#pragma once

#include <array>
#include <cstdint>

#include "automata/cyclic_rules.h"

namespace automata {

struct Cyclic {
  std::array<CyclicGrid, 2> grids;
  int current = 0;  // index of the current generation's grid
  int16_t generation = 1;
  TextBuffer buffer;
};

// Clears the screen, turns the counter line's colour to high intensity, picks
// the text buffer of the video mode and shows a random first generation.
void cyclic_start(Cyclic& state);

// One generation: the changed cells written into the text buffer, then the
// counter line "Generation: " on row 25 through the console.
void cyclic_generation(Cyclic& state);

}  // namespace automata
