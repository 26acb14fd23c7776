// vallbyc and vallby: the epidemic automaton with its Swedish dialogue. Built
// twice from this file: with EPIDEMIC_COLOUR_BLOCKS set to 1 each cell is a
// block in the colour of its level (vallbyc), with 0 a character (vallby).
#include "automata/epidemic_program.h"
#include "automata/usage.h"
#include "dos/standard_options.h"
#include "screen/pc.h"

#ifndef EPIDEMIC_COLOUR_BLOCKS
#error "EPIDEMIC_COLOUR_BLOCKS must be 1 (vallbyc) or 0 (vallby)"
#endif

namespace {
constexpr const char* kProgram = EPIDEMIC_COLOUR_BLOCKS ? "vallbyc" : "vallby";
constexpr std::string_view kUsage =
    EPIDEMIC_COLOUR_BLOCKS ? automata::kVallbycUsage : automata::kVallbyUsage;
}  // namespace

int main(int argc, char** argv) {
  if (const auto asked = dos::standard_option(argc, argv); asked != dos::StandardOption::None) {
    return dos::answer_standard_option(asked, kProgram, kUsage);
  }
  if (!screen::start_full_screen(kProgram)) return 1;
  automata::Epidemic state;
  state.build = EPIDEMIC_COLOUR_BLOCKS ? automata::EpidemicBuild::ColourBlocks
                                       : automata::EpidemicBuild::Characters;
  // After a Ctrl-Break the dialogue's questions take their defaults and the
  // run's key test stops it; finish_program gives the break's status.
  return screen::finish_program(automata::epidemic_run(state));
}
