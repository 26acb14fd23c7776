// vallbyc and vallby: the epidemic automaton with its Swedish dialogue. Built
// twice from this file: with EPIDEMIC_COLOUR_BLOCKS each cell is a block in the
// colour of its level (vallbyc), without it a character of its level (vallby).
#include <cstdint>
#include <string>

#include "automata/epidemic_answers.h"
#include "automata/epidemic_rules.h"
#include "automata/generation.h"
#include "screen/console.h"
#include "screen/pc.h"

#ifndef EPIDEMIC_COLOUR_BLOCKS
#error "EPIDEMIC_COLOUR_BLOCKS must be 1 (vallbyc) or 0 (vallby)"
#endif

namespace {

constexpr bool kColourBlocks = EPIDEMIC_COLOUR_BLOCKS != 0;
constexpr uint8_t kFullBlock = 219;
constexpr int kCounterRow = 25;

struct Epidemic {
  automata::EpidemicParams params;
  automata::EpidemicGrid current;
  automata::EpidemicGrid previous;
  int32_t generation = 1;
};

void write_whole_prompt(const char* text, int value) {
  screen::con_write(text);
  screen::con_write_int(value);
  screen::con_write("):");
}

// Asks the constants (an empty answer keeps the value shown), then fills the
// grid at random and clears the screen for the picture.
void dialogue(Epidemic& state) {
  automata::EpidemicParams& params = state.params;
  screen::con_text_mode(2, true);
  screen::con_randomize();
  screen::con_clear();
  if constexpr (kColourBlocks) {
    screen::con_write("VALLBY-C  eller Smittoleken.  Tallvik .. Mossklubben");
  } else {
    screen::con_write("VALLBY  eller Smittoleken.  Tallvik .. Mossklubben");
  }
  screen::con_newline();

  write_whole_prompt("Ange konstant k1 (", params.k1);
  params.k1 = automata::answer_divisor(screen::con_read_line(), params.k1);
  write_whole_prompt("Ange konstant k2 (", params.k2);
  params.k2 = automata::answer_divisor(screen::con_read_line(), params.k2);
  screen::con_write("Ange konstant  g (");
  screen::con_write_real(params.g, 3, 3);
  screen::con_write(")");
  params.g = automata::answer_real(screen::con_read_line(), params.g);
  if constexpr (kColourBlocks) {
    screen::con_write(screen::cp437_from_utf8("Ange hur många \"steg\" du vill ha ("));
    screen::con_write_int(params.ill_level);
    screen::con_write("):");
    params.ill_level = automata::answer_byte(screen::con_read_line(), params.ill_level);
  }

  for (int i = 1; i <= automata::EpidemicGrid::kCols; ++i) {
    for (int j = 1; j <= automata::EpidemicGrid::kRows; ++j) {
      state.current.set(i, j, screen::con_random(params.ill_level + 1));
    }
  }
  screen::con_clear();
}

void draw_cell(int col, int row, double level) {
  screen::con_goto(col, row);
  if constexpr (kColourBlocks) {
    screen::con_text_color(automata::epidemic_colour(level));
    screen::con_write_char(kFullBlock);
  } else {
    screen::con_text_color(15);
    screen::con_write_char(automata::epidemic_char(level));
  }
}

// One generation, drawn column by column as the levels are worked out.
void generation(Epidemic& state) {
  automata::epidemic_step(state.current, state.previous, state.params);
  automata::epidemic_draw(state.current, draw_cell);
}

void write_counter(int32_t generation) {
  screen::con_text_background(0);
  screen::con_text_color(15);
  screen::con_goto(15, kCounterRow);
  screen::con_write_int(generation);
}

}  // namespace

int main() {
  screen::start(screen::Presentation::FullScreen);
  Epidemic state;

  while (state.params.g > 0) {
    screen::con_text_background(0);
    dialogue(state);
    state.generation = 1;
    screen::con_goto(1, kCounterRow);
    screen::con_write("Generation:");
    if (state.params.g <= 0) break;
    // The key that stops the picture is not read here: it becomes the first
    // key of the next answer.
    do {
      generation(state);
      state.generation = automata::next_generation(state.generation);
      write_counter(state.generation);
    } while (!screen::con_key_pressed());
  }

  screen::con_text_mode(2, false);
  screen::exit_program(0);
}
