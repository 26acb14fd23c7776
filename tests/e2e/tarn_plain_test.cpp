// The lister without a terminal: the banner, the help and information texts
// with their pauses, the environment variable and the invalid drive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/paged_run.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/temp_drive.h"

namespace {

const char* const kHelp[] = {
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

// The 22 lines that -v is expected to print between the banner and the help. The paged test
// expects its first prompt right after the last of them, so their number matters as much as their
// wording.
const char* const kInformation[] = {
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

// Two lines of output: an empty one from the leading line end, then the title after 28 blanks and
// one more. Both trailing blanks belong to the expected bytes.
const std::string kBanner = "\n" + std::string(28, ' ') + " TARN.EXE - Version 1.67  \n";
// Kept without a line end, so that the same string serves to build expected text and to search
// output for a stray prompt.
const std::string kPrompt = "Press any key to continue (or ESC to exit)";

// The help text as written, with the pause prompt after the given lines.
std::string help_text(std::vector<int> prompt_after = {}) {
  // `n` counts the lines already added, so positions in `prompt_after` start at 1: help_text({24})
  // gives 24 help lines, the prompt, then the other 11. A position of 0 or above 35 matches
  // nothing and adds no prompt.
  std::string text;
  int n = 0;
  for (const char* line : kHelp) {
    text += std::string(line) + "\n";
    ++n;
    for (int at : prompt_after) {
      if (n == at) text += kPrompt + "\n";
    }
  }
  return text;
}

// Splits at line ends and drops them. A final line end adds no empty last element, while empty
// lines inside the text are kept, so the banner counts as two lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test gets a fresh fixture object and so its own drive; several runs inside one test share
// it.
class TarnPlain : public testing::Test {
 protected:
  // `program` is looked up anew for each call that leaves it out; a test passes it to run a copy
  // under another name.
  harness::PlainResult run(std::vector<std::string> args, harness::EnvChanges env = {},
                           std::string program = harness::built_program("tarn")) {
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
    // form.
    EXPECT_FALSE(program.empty()) << "tarn not found under TARN_BUILD_DIR";
    harness::PlainOptions options;
    options.program = program;
    options.args = std::move(args);
    options.cwd = drive_.path();
    options.env = std::move(env);
    // Set after the caller's changes are moved in, so C: is this fixture's drive whatever the
    // caller passed.
    options.env["DOSDRIVES"] = drive_.dosdrives('C');
    // try_emplace adds the empty entry only if the caller gave none; plain assignment would wipe
    // out the TARN value that a test wants to try.
    options.env.try_emplace("TARN", std::nullopt);
    // The unqualified name is found in namespace harness through the type of its argument.
    harness::PlainResult result = run_plain(options);
    // `error` is not the program's standard error, which is in `err` and is left to the tests.
    EXPECT_EQ(result.error, "");
    return result;
  }
  harness::TempDrive drive_;
};

TEST_F(TarnPlain, HelpTextExactWithItsPause) {
  // Pausing is on in the default settings, but without a terminal standard
  // output is no page: no prompt, and nothing waits.
  const harness::PlainResult r = run({"-?"});
  EXPECT_EQ(r.status.describe(), "exit 0");
  EXPECT_EQ(r.out, kBanner + help_text());
  EXPECT_EQ(r.err, "");
}

TEST_F(TarnPlain, OptionsThatChangeTheHelpRun) {
  // Each expected text is whole, so a missing banner, a stray prompt or a listing after the help
  // fails the comparison.
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"-?", "-p"}, kBanner + help_text()},
      {{"-P", "/?"}, kBanner + help_text()},              // upper case, "/" groups
      {{"-?", "-d"}, kBanner + help_text()},              // help, no tree
      {{"-b?"}, help_text()},                             // batch mode: no banner
      {{"-k", "-?", "-j", "-c"}, kBanner + help_text()},  // colour and frames do not matter
  };
  for (const auto& c : cases) {
    const harness::PlainResult r = run(c.args);
    EXPECT_EQ(r.status.describe(), "exit 0") << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, c.expected) << testing::PrintToString(c.args);
  }
}

TEST_F(TarnPlain, InformationThenHelpPagedFromThree) {
  // On the terminal, counting from 3: a prompt after the 22 information
  // lines, then 24 lines later; Enter goes on at each.
  std::string expected = kBanner;
  for (const char* line : kInformation) expected += std::string(line) + "\n";
  expected += kPrompt + "\n" + help_text({24});
  // Built by hand instead of through run(), which gives the program no terminal and so would never
  // show the prompts.
  harness::PtyOptions options;
  options.program = harness::built_program("tarn");
  options.args = {"-v", "-?"};
  options.cwd = drive_.path();
  options.env["DOSDRIVES"] = drive_.dosdrives('C');
  options.env["TARN"] = std::nullopt;
  const paged_run::PagedRun paged = paged_run::run_paged(options);
  EXPECT_EQ(paged.status.describe(), "exit 0");
  std::vector<std::string> want = lines_of(expected);
  // The paged lines are compared without trailing blanks. On a line of blanks only,
  // find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole line is erased and
  // becomes empty.
  for (std::string& line : want) line.erase(line.find_last_not_of(' ') + 1);
  EXPECT_EQ(paged.lines, want);
  // Banner, information, help and two prompts: 61 lines. The run without a terminal below has 59,
  // the same less the prompts.
  EXPECT_EQ(paged.lines.size(), 2u + 22u + 35u + 2u);

  // Without a terminal the same text without the prompts.
  const harness::PlainResult r = run({"-v", "-?"});
  EXPECT_EQ(r.status.describe(), "exit 0");
  EXPECT_EQ(lines_of(r.out).size(), 2u + 22u + 35u);
  EXPECT_EQ(r.out.find(kPrompt), std::string::npos);
}

TEST_F(TarnPlain, InvalidDriveEndsWithCode1EvenWithHelp) {
  // The whole of standard output: no banner, help or information comes before the message, and the
  // drive letter is in lower case even when given as "Q:".
  const std::string expected = "error in path q:*.*\n\nInvalid drive specified\n\n";
  // The type is spelled out because nested braces alone give the loop nothing to deduce. The cases
  // put the bad drive alone, after and before -?, and between a valid spec and -v.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"q:*.*"}, {"-?", "Q:*.*"}, {"q:*.*", "-?"}, {"*.c", "q:*.*", "-v"}}) {
    const harness::PlainResult r = run(args);
    EXPECT_EQ(r.status.describe(), "exit 1") << testing::PrintToString(args);
    EXPECT_EQ(r.out, expected) << testing::PrintToString(args);
  }
}

TEST_F(TarnPlain, EnvironmentVariableNamedAfterTheProgramFile) {
  // "  -p" turns pausing off (the blanks are dropped); "-p" on the command line
  // turns it back on.
  EXPECT_EQ(run({"-?"}, {{"TARN", "  -p"}}).out, kBanner + help_text());
  EXPECT_EQ(run({"-?", "-p"}, {{"TARN", "-p"}}).out, kBanner + help_text());
  // The variable can ask for help by itself.
  EXPECT_EQ(run({}, {{"TARN", "-?p"}}).out, kBanner + help_text());

  // A copy named dirx reads DIRX, not TARN.
  const std::string copy = drive_.host_path("dirx");
  // Throws if the copy fails or the target exists; the drive is new for this test, so the name is
  // free.
  std::filesystem::copy_file(harness::built_program("tarn"), copy);
  ::chmod(copy.c_str(), 0755);
  EXPECT_EQ(run({"-?"}, {{"DIRX", "-p"}}, copy).out, kBanner + help_text());
  // The TARN entry given here survives the try_emplace in run(), so the copy does start with that
  // variable set.
  EXPECT_EQ(run({"-?"}, {{"TARN", "-p"}}, copy).out, kBanner + help_text());
}

}  // namespace
