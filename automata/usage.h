// The demos' answers to "--help": the synopsis and options of their manual
// pages. The demos take no other arguments.
#pragma once

#include <string_view>

namespace automata {

// The adjacent literals join into one text that carries its own final newline.
inline constexpr std::string_view kCyclicUsage =
    "Usage: cyclic\n"
    "       cyclic --help\n"
    "       cyclic --version\n"
    "\n"
    "A nine-state cyclic automaton over the whole text screen, until Ctrl-C.\n"
    "\n"
    "  --help     Show this text and end.\n"
    "  --version  Show the version and end.\n";

// torus hands this to dos::answer_standard_option before it starts the full screen, so help is
// answered without any grid or display being set up.
inline constexpr std::string_view kTorusUsage =
    "Usage: torus\n"
    "       torus --help\n"
    "       torus --version\n"
    "\n"
    "A ten-state cyclic automaton on a wrapped grid, until a key is pressed.\n"
    "\n"
    "  --help     Show this text and end.\n"
    "  --version  Show the version and end.\n";

// The benchmark runs this program as EpidemicBuild::ColourBlocks, through the same start and
// generation calls as vallby.
inline constexpr std::string_view kVallbycUsage =
    "Usage: vallbyc\n"
    "       vallbyc --help\n"
    "       vallbyc --version\n"
    "\n"
    "An epidemic automaton in coloured blocks, with a Swedish dialogue.\n"
    "\n"
    "  --help     Show this text and end.\n"
    "  --version  Show the version and end.\n";

// The EpidemicBuild::Characters counterpart. Each of the four texts spells out the same two
// options, so a change to them has to be made in all four.
inline constexpr std::string_view kVallbyUsage =
    "Usage: vallby\n"
    "       vallby --help\n"
    "       vallby --version\n"
    "\n"
    "An epidemic automaton in characters, with a Swedish dialogue.\n"
    "\n"
    "  --help     Show this text and end.\n"
    "  --version  Show the version and end.\n";

}  // namespace automata
