#include "automata/epidemic_program.h"

#include "automata/epidemic_answers.h"
#include "automata/generation.h"
#include "screen/console.h"
#include "screen/pc.h"

namespace automata {

namespace {

constexpr uint8_t kFullBlock = 219;
constexpr int kCounterRow = 25;
constexpr int kCounterCol = 15;

void write_whole_prompt(const char* text, int value) {
  screen::con_write(text);
  screen::con_write_int(value);
  screen::con_write("):");
}

}  // namespace

void epidemic_fill(Epidemic& state) {
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
      state.current.set(i, j, screen::con_random(state.params.ill_level + 1));
    }
  }
}

void epidemic_dialogue(Epidemic& state) {
  const bool colour = state.build == EpidemicBuild::ColourBlocks;
  EpidemicParams& params = state.params;
  screen::con_text_mode(2, true);
  screen::con_randomize();
  screen::con_clear();
  screen::con_write(colour ? "VALLBY-C  eller Smittoleken.  Tallvik .. Mossklubben"
                           : "VALLBY  eller Smittoleken.  Tallvik .. Mossklubben");
  screen::con_newline();

  write_whole_prompt("Ange konstant k1 (", params.k1);
  params.k1 = answer_divisor(screen::con_read_line(), params.k1);
  write_whole_prompt("Ange konstant k2 (", params.k2);
  params.k2 = answer_divisor(screen::con_read_line(), params.k2);
  screen::con_write("Ange konstant  g (");
  screen::con_write_real(params.g, 3, 3);
  screen::con_write(")");
  params.g = answer_real(screen::con_read_line(), params.g);
  if (colour) {
    screen::con_write(screen::cp437_from_utf8("Ange hur många \"steg\" du vill ha ("));
    screen::con_write_int(params.ill_level);
    screen::con_write("):");
    params.ill_level = answer_byte(screen::con_read_line(), params.ill_level);
  }

  epidemic_fill(state);
  screen::con_clear();
}

void epidemic_begin_picture(Epidemic& state) {
  state.generation = 1;
  screen::con_goto(1, kCounterRow);
  screen::con_write("Generation:");
}

void epidemic_generation(Epidemic& state) {
  // The levels are all worked out from the previous grid before any is drawn;
  // the drawing then goes column by column in the order of the update, so the
  // screen changes as it would were each cell drawn the moment it is known.
  epidemic_step(state.current, state.previous, state.params);
  if (state.build == EpidemicBuild::ColourBlocks) {
    epidemic_draw(state.current, [](int col, int row, double level) {
      screen::con_goto(col, row);
      screen::con_text_color(epidemic_colour(level));
      screen::con_write_char(kFullBlock);
    });
  } else {
    // White on whatever background is current: the starting one during the
    // first generation, black once the counter has set it.
    epidemic_draw(state.current, [](int col, int row, double level) {
      screen::con_goto(col, row);
      screen::con_text_color(15);
      screen::con_write_char(epidemic_char(level));
    });
  }
  state.generation = next_generation(state.generation);
  screen::con_text_background(0);
  screen::con_text_color(15);
  screen::con_goto(kCounterCol, kCounterRow);
  screen::con_write_int(state.generation);
}

int epidemic_run(Epidemic& state) {
  // A Ctrl-Break ends the run wherever it comes: the key waits and tests
  // return at once from then on, and the loop stops here.
  while (state.params.g > 0 && !screen::break_taken()) {
    screen::con_text_background(0);
    epidemic_dialogue(state);
    if (screen::break_taken()) break;
    epidemic_begin_picture(state);
    if (state.params.g <= 0) break;
    // The key that stops the picture is not read here: it becomes the first
    // key of the next answer.
    do {
      epidemic_generation(state);
    } while (!screen::con_key_pressed());
  }
  screen::con_text_mode(2, false);
  return 0;
}

}  // namespace automata
