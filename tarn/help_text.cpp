/*
 * Holds two fixed texts as constant tables and prints either one through the plain output path. A
 * caller takes a span from one of the accessors and hands it to show_text, which adds the line
 * ends and does the counting for the pause. The option letters in the usage text are written by
 * hand, while parsing takes them from kOptionLetters in tarn/options.cpp, so a changed letter has
 * to be edited in both places.
 */
#include "tarn/help_text.h"

#include "tarn/paging.h"
#include "tarn/plain_output.h"

namespace tarn {

namespace {

// Lines shown as " " hold one blank, not an empty text.
constexpr std::string_view kHelp[] = {
    " ",
    "USAGE:  TARN <filespecs> -options or /options !<exclusions>",
    " ",
    " OPTIONS                      FUNCTIONS",
    "   -x *     List executables only (.EXE,.COM,.BAT).",
    "   -a *     List ALL files (hidden, system, read-only, etc.).",
    "   -c *     Clear screen before listing.",
    "   -p *     Pause on full screen.",
    "   -d *     Display directory TREE.",
    "   -e       Sort by extension.",
    "   -n        \"   by name.",
    "   -s        \"   by file size, smallest first.",
    "   -t        \"   by Date, oldest first.",
    "   -r *     Reverse normal sort order.",
    "   -1,-l    Display one column,   with name/size/date/attr.",
    "   -2          \"    two   \"   ,   with name/size/date.",
    "   -4          \"    four  \"   ,   with name/size.",
    "   -6          \"    six   \"   ,   with name only.",
    "   -?       Display HELP screen.",
    "   -k *     Toggle color mode. (non-color mode is redirectable)",
    "   -j *     Use standard ASCII (for redirection). (forces -k)",
    "   -3 *     Displays data in 43/50 lines, then return to 25.",
    "   -5 *     Displays data in 43/50 lines, stay there afterwards.",
    "   -q *     List files separately by extension.",
    "   -u *     List filenames in UPPERCASE.",
    "   -v       Display registration/update information.",
    "   -g *     List directories FIRST.",
    "   -h *     List files horizontally.",
    "   -f *     List files only (No directories).",
    "   -b       Batch mode;  files listed in one column.",
    "            (This format can be redirected to a batch file)",
    "   [\"string\"  specifies a string BEFORE each filename (Batch mode)",
    "   ]\"string\"  specifies a string AFTER  each filename (Batch mode)",
    " ",
    "NOTE: items with a * after the flag are TOGGLES",
};

// Each entry stands for one output line and carries no line feed of its own. show_text counts one
// line per entry, so a line feed inside an entry would put the pause count out.
constexpr std::string_view kInformation[] = {
    "                  TARN.EXE - Version 1.67 - About this program",
    "          The Tarn Project",
    "          reached through the issue tracker of its source repository",
    "          (the README file of the suite tells where to find it)",
    " ",
    "   TARN may be copied and given to others freely, provided it is passed on",
    "   together with the rest of the suite, unchanged, and for no charge beyond",
    "   the cost of the medium that carries it.",
    " ",
    "   Comments, bug reports and suggestions are welcome, and so are",
    "   contributions of code, tests and documentation. Write to the project",
    "   through its issue tracker; a report with a small example that shows",
    "   the problem is the easiest to act on. Please mention the version you",
    "   are using: it is shown at the top of this text and in the banner of",
    "   every listing.",
    " ",
    "   The source code of the whole suite is available from the project's",
    "   repository: the lister, its setup and transfer programs, the cleanup",
    "   program and the automaton demonstrations, together with their tests.",
    "   It builds with a C++20 compiler and CMake; the README file explains",
    "   how to build it, run it and run its tests. Improvements sent back to",
    "   the project help every one of its users.",
};

// The sizes are deduced from the initialisers, so a forgotten comma would still compile: the two
// neighbouring literals would join into one entry. The count then drops to 34 and the build stops
// here. When lines are added or removed, change these numbers and the counts in the header
// together.
static_assert(std::size(kHelp) == 35);
static_assert(std::size(kInformation) == 22);

}  // namespace

// The span points straight at the constant table, which lives for the whole run, so callers may
// keep it and nothing is copied.
std::span<const std::string_view> help_lines() {
  return kHelp;
}
std::span<const std::string_view> information_lines() {
  return kInformation;
}

void show_text(Lister& lister, std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) {
    // Text and line feed go out separately because the entries are views of constant text without
    // a line end.
    write_plain(lister, line);
    write_plain(lister, "\n");
    // Counted after the line feed, when the line is complete; blank entries count as well, since
    // they take up a line too.
    if (lister.opt(settings::OPT_PAUSE)) pause_line(lister);
  }
}

}  // namespace tarn
