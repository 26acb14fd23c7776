#include "automata/torus_program.h"

#include <string>

#include "automata/generation.h"
#include "screen/console.h"

namespace automata {

namespace {

// Random states in the next grid, border included, and no state in the shown
// grid, so that the first show draws every cell.
void seed(Torus& state) {
  for (int col = 0; col < TorusGrid::kWidth; ++col) {
    for (int row = 0; row < TorusGrid::kHeight; ++row) {
      state.next.set(col, row, static_cast<uint8_t>(1 + screen::con_random(TorusGrid::kStates)));
      state.shown.set(col, row, 0);
    }
  }
  state.generation = 0;
}

// One write for the label and the number, so that no picture shows the new
// label beside an old number.
void write_counter(int16_t generation) {
  screen::con_goto(1, 23);
  screen::con_write("Generation :" + std::to_string(generation));
  screen::con_newline();
}

}  // namespace

void torus_start(Torus& state) {
  screen::con_randomize();
  seed(state);
  screen::con_text_mode(-1, true);
  screen::con_text_background(7);
  screen::con_text_color(0);
  screen::con_clear();
}

void torus_generation(Torus& state) {
  state.generation = next_generation(state.generation);
  write_counter(state.generation);
  torus_show(state.shown, state.next, [](int col, int row, uint8_t s) {
    screen::con_goto(col, row);
    screen::con_write_char(kTorusChars[s]);
  });
  torus_step(state.shown, state.next);
}

}  // namespace automata
