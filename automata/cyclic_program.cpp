#include "automata/cyclic_program.h"

#include <string>

#include "automata/generation.h"
#include "screen/console.h"
#include "screen/pc.h"

namespace automata {

namespace {

// Random states in both grids, each shown at once.
void seed(Cyclic& state) {
  for (int r = 0; r < CyclicGrid::kRows; ++r) {
    for (int c = 0; c < CyclicGrid::kCols; ++c) {
      const auto s = static_cast<uint8_t>(screen::con_random(CyclicGrid::kStates));
      state.grids[0].set(r, c, s);
      state.grids[1].set(r, c, s);
      put_cyclic_cell(state.buffer, r, c, s);
    }
  }
  state.current = 0;
  state.generation = 1;
}

// The counter line covers the first cells of row 25; a covered cell shows its
// state again only when the state next changes. The step rewrites those cells
// whenever they change, so the line goes out in one write: a picture presented
// during the write then shows the whole line, never its label without the
// number.
void write_counter(int16_t generation) {
  screen::con_goto(1, 25);
  screen::con_write("Generation: " + std::to_string(generation) + " ");
}

}  // namespace

void cyclic_start(Cyclic& state) {
  screen::con_clear();
  screen::con_high_video();
  screen::con_randomize();
  state.buffer = text_buffer_for_mode(screen::bios(), screen::video());
  seed(state);
}

void cyclic_generation(Cyclic& state) {
  state.generation = next_generation(state.generation);
  const TextBuffer& buffer = state.buffer;
  cyclic_step(state.grids[state.current], state.grids[1 - state.current],
              [&buffer](int r, int c, uint8_t s) { put_cyclic_cell(buffer, r, c, s); });
  state.current = 1 - state.current;
  write_counter(state.generation);
}

}  // namespace automata
