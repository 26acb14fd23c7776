// torus: a 10-state cyclic automaton on a wrapped 80 by 22 grid, black on light
// grey, drawn through the console until a key is pressed.
#include "automata/torus_program.h"
#include "automata/usage.h"
#include "dos/standard_options.h"
#include "screen/console.h"
#include "screen/pc.h"

int main(int argc, char** argv) {
  if (const auto asked = dos::standard_option(argc, argv); asked != dos::StandardOption::None) {
    return dos::answer_standard_option(asked, "torus", automata::kTorusUsage);
  }
  if (!screen::start_full_screen("torus")) return 1;
  automata::Torus state;
  automata::torus_start(state);
  // The key that ends the run is only looked at, never read: it stays for
  // whatever reads the keyboard next. The display stays as it is. A
  // Ctrl-Break counts as a key here and ends the run with its own status.
  do {
    automata::torus_generation(state);
  } while (!screen::con_key_pressed());
  return screen::finish_program(0);
}
