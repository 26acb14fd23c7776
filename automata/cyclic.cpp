// cyclic: a 9-state cyclic automaton over the whole 80 by 25 text screen,
// written straight into the text buffer, until Ctrl-Break.
#include "automata/cyclic_program.h"
#include "automata/usage.h"
#include "dos/standard_options.h"
#include "screen/pc.h"

int main(int argc, char** argv) {
  if (const auto asked = dos::standard_option(argc, argv); asked != dos::StandardOption::None) {
    return dos::answer_standard_option(asked, "cyclic", automata::kCyclicUsage);
  }
  if (!screen::start_full_screen("cyclic")) return 1;
  automata::Cyclic state;
  automata::cyclic_start(state);
  // The only way out is Ctrl-Break, which the console takes at the counter line.
  while (!screen::break_taken()) automata::cyclic_generation(state);
  return screen::finish_program(0);
}
