// "--help" and "--version" of every program of the suite, with no terminal
// and on one: the text on standard output, status 0, and nothing else done:
// no byte to the terminal but the text, its modes as they were, no file made.
#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

#ifndef TARN_SUITE_VERSION
#error "TARN_SUITE_VERSION must come from the build (the project's version)"
#endif

namespace {

const char* const kPrograms[] = {"tarn",   "tarnsetup", "tarnupd", "scrubber",
                                 "cyclic", "vallbyc",   "vallby",  "torus"};

std::string version_line(const std::string& program) {
  return program + " (tarn suite) " + TARN_SUITE_VERSION + "\n";
}

bool is_empty_dir(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return false;
  int entries = 0;
  while (const dirent* e = ::readdir(dir)) {
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++entries;
  }
  ::closedir(dir);
  return entries == 0;
}

class StandardOptions : public testing::Test {
 protected:
  harness::PlainResult plain(const std::string& program, std::vector<std::string> args) {
    harness::PlainOptions options;
    options.program = harness::built_program(program);
    EXPECT_FALSE(options.program.empty()) << program << " not found under TARN_BUILD_DIR";
    options.args = std::move(args);
    options.cwd = dir_.path();
    options.env["DOSDRIVES"] = dir_.dosdrives('C');
    options.env["TARN"] = std::nullopt;
    harness::PlainResult result = harness::run_plain(options);
    EXPECT_EQ(result.error, "") << program;
    return result;
  }

  // The usage each program writes: for tarn what "tarn -?" writes when it
  // does not pause; for the others their manual page's synopsis and options.
  std::string usage(const std::string& program) {
    if (program == "tarn") return plain("tarn", {"-p", "-?"}).out;
    return plain(program, {"--help"}).out;
  }

  harness::TempDrive dir_;  // the working directory; stays empty
};

TEST_F(StandardOptions, EveryProgramAnswersWithoutATerminal) {
  for (const std::string program : kPrograms) {
    const harness::PlainResult version = plain(program, {"--version"});
    EXPECT_EQ(version.status.describe(), "exit 0") << program;
    EXPECT_EQ(version.out, version_line(program));
    EXPECT_EQ(version.err, "") << program;

    const harness::PlainResult help = plain(program, {"--help"});
    EXPECT_EQ(help.status.describe(), "exit 0") << program;
    EXPECT_EQ(help.err, "") << program;
    if (program == "tarn") {
      EXPECT_EQ(help.out, usage("tarn"));
      EXPECT_NE(help.out.find("USAGE:  TARN <filespecs>"), std::string::npos) << help.out;
    } else {
      // The synopsis first, then the options, the two asked here among them.
      EXPECT_EQ(help.out.rfind("Usage: " + program, 0), 0u) << help.out;
      EXPECT_NE(help.out.find("\n       " + program + " --help\n"), std::string::npos) << help.out;
      EXPECT_NE(help.out.find("\n  --version  "), std::string::npos) << help.out;
    }
  }
  EXPECT_TRUE(is_empty_dir(dir_.path()));
}

TEST_F(StandardOptions, EveryProgramAnswersOnATerminalAndLeavesItAsItWas) {
  for (const std::string program : kPrograms) {
    const std::string expected_help = usage(program);
    for (const std::string option : {"--help", "--version"}) {
      auto s = e2e::start_on_drive(program, {option}, dir_);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->wait_exit().describe(), "exit 0") << program << " " << option;
      EXPECT_EQ(s->modes_now(), s->modes_at_start()) << program << " " << option;
      // The text alone reached the terminal (its line feeds as the terminal
      // driver sends them): no clearing, no query, no colour.
      std::string sent = option == "--help" ? expected_help : version_line(program);
      for (size_t at = sent.find('\n'); at != std::string::npos; at = sent.find('\n', at + 2)) {
        sent.replace(at, 1, "\r\n");
      }
      EXPECT_EQ(s->terminal_output(), sent) << program << " " << option;
    }
  }
  EXPECT_TRUE(is_empty_dir(dir_.path()));
}

TEST_F(StandardOptions, AmongOtherArgumentsTheProgramsOwnParsingHasThem) {
  // For tarn "--help" is an option group like any other (h, e, l, p): with
  // "-p" after it, a listing, not the help text.
  const harness::PlainResult r = plain("tarn", {"--help", "-p"});
  EXPECT_EQ(r.status.describe(), "exit 0") << r.err;
  EXPECT_NE(r.out.find("Directory of"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("USAGE"), std::string::npos) << r.out;
}

}  // namespace
