// The run of `vallbyc` and `vallby`, in the pieces their main loop and the
// benchmarks share. The two programs differ only in their build.
#pragma once

#include <cstdint>

#include "automata/epidemic_rules.h"

namespace automata {

enum class EpidemicBuild {
  ColourBlocks,  // vallbyc: a full block in the colour of the level; asks the ill level
  Characters,    // vallby: a white character of the level; the ill level stays 9
};

struct Epidemic {
  EpidemicBuild build = EpidemicBuild::ColourBlocks;
  EpidemicParams params;
  EpidemicGrid current;
  EpidemicGrid previous;
  int32_t generation = 1;
};

// The whole program: dialogues and pictures until g is answered with 0 or
// less, then the display back in 80-column text. Returns the exit code.
int epidemic_run(Epidemic& state);

// One dialogue: the 8 by 8 font text mode, the title, the questions (an empty
// answer keeps the value shown), a random grid and a cleared screen.
void epidemic_dialogue(Epidemic& state);

// Fills the grid with whole levels from 0 to the ill level, at random.
void epidemic_fill(Epidemic& state);

// Counter back to 1 and "Generation:" at the start of row 25.
void epidemic_begin_picture(Epidemic& state);

// One generation drawn column by column, then the counter at column 15 of row 25.
void epidemic_generation(Epidemic& state);

}  // namespace automata
