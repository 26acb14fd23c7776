// cyclic: a 9-state cyclic automaton over the whole 80 by 25 text screen,
// written straight into the text buffer, until Ctrl-Break.
#include <array>
#include <cstdint>

#include "automata/cyclic_rules.h"
#include "automata/generation.h"
#include "screen/console.h"
#include "screen/pc.h"

namespace {

struct Cyclic {
  std::array<automata::CyclicGrid, 2> grids;
  int current = 0;  // index of the current generation's grid
  int16_t generation = 1;
  automata::TextBuffer buffer;
};

// Random states in both grids, each shown at once.
void seed(Cyclic& state) {
  for (int r = 0; r < automata::CyclicGrid::kRows; ++r) {
    for (int c = 0; c < automata::CyclicGrid::kCols; ++c) {
      const auto s = static_cast<uint8_t>(screen::con_random(automata::CyclicGrid::kStates));
      state.grids[0].set(r, c, s);
      state.grids[1].set(r, c, s);
      automata::put_cyclic_cell(state.buffer, r, c, s);
    }
  }
  state.generation = 1;
}

void step(Cyclic& state) {
  state.generation = automata::next_generation(state.generation);
  const automata::TextBuffer& buffer = state.buffer;
  automata::cyclic_step(
      state.grids[state.current], state.grids[1 - state.current],
      [&buffer](int r, int c, uint8_t s) { automata::put_cyclic_cell(buffer, r, c, s); });
  state.current = 1 - state.current;
}

// The counter line covers the first cells of row 25; a covered cell shows its
// state again only when the state next changes.
void write_counter(int16_t generation) {
  screen::con_goto(1, 25);
  screen::con_write("Generation: ");
  screen::con_write_int(generation);
  screen::con_write(" ");
}

}  // namespace

int main() {
  screen::start(screen::Presentation::FullScreen);
  Cyclic state;

  screen::con_clear();
  screen::con_high_video();
  screen::con_randomize();
  state.buffer = automata::text_buffer_for_mode(screen::bios(), screen::video());
  seed(state);

  // The only way out is Ctrl-Break, which the console notices at the counter.
  for (;;) {
    step(state);
    write_counter(state.generation);
  }
}
