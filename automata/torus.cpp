// torus: a 10-state cyclic automaton on a wrapped 80 by 22 grid, black on light
// grey, drawn through the console until a key is pressed.
#include <cstdint>

#include "automata/generation.h"
#include "automata/torus_rules.h"
#include "screen/console.h"
#include "screen/pc.h"

namespace {

struct Torus {
  automata::TorusGrid shown;
  automata::TorusGrid next;
  int16_t generation = 0;
};

// Random states in the next grid, border included, and no state in the shown
// grid, so that the first show draws every cell.
void seed(Torus& state) {
  using automata::TorusGrid;
  for (int col = 0; col < TorusGrid::kWidth; ++col) {
    for (int row = 0; row < TorusGrid::kHeight; ++row) {
      state.next.set(col, row, static_cast<uint8_t>(1 + screen::con_random(TorusGrid::kStates)));
      state.shown.set(col, row, 0);
    }
  }
  state.generation = 0;
}

void write_counter(int16_t generation) {
  screen::con_goto(1, 23);
  screen::con_write("Generation :");
  screen::con_write_int(generation);
  screen::con_newline();
}

void show(Torus& state) {
  automata::torus_show(state.shown, state.next, [](int col, int row, uint8_t s) {
    screen::con_goto(col, row);
    screen::con_write_char(automata::kTorusChars[s]);
  });
}

}  // namespace

int main() {
  screen::start(screen::Presentation::FullScreen);
  Torus state;

  screen::con_randomize();
  seed(state);
  screen::con_text_mode(-1, true);
  screen::con_text_background(7);
  screen::con_text_color(0);
  screen::con_clear();

  // The key that ends the run is only looked at, never read: it stays for
  // whatever reads the keyboard next. The display stays as it is.
  do {
    state.generation = automata::next_generation(state.generation);
    write_counter(state.generation);
    show(state);
    automata::torus_step(state.shown, state.next);
  } while (!screen::con_key_pressed());
  screen::exit_program(0);
}
