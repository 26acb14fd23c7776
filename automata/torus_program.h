// The run of `torus`, in the pieces its main loop and the benchmarks share.
#pragma once

#include <cstdint>

#include "automata/torus_rules.h"

namespace automata {

struct Torus {
  TorusGrid shown;
  TorusGrid next;
  int16_t generation = 0;
};

// Seeds the grids and switches to the 8 by 8 font, black on light grey, cleared.
void torus_start(Torus& state);

// One pass: the counter line "Generation :" on row 23, the show of the cells
// that changed, then the step to the next generation.
void torus_generation(Torus& state);

}  // namespace automata
