// cyclic: a 9-state cyclic automaton over the whole 80 by 25 text screen,
// written straight into the text buffer, until Ctrl-Break.
#include "automata/cyclic_program.h"
#include "screen/pc.h"

int main() {
  screen::start(screen::Presentation::FullScreen);
  automata::Cyclic state;
  automata::cyclic_start(state);
  // The only way out is Ctrl-Break, which the console notices at the counter line.
  for (;;) automata::cyclic_generation(state);
}
