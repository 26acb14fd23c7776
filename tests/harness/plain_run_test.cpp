// Runs without any terminal: streams captured, no controlling terminal, and
// a program that never ends is killed in time.
#include "tests/harness/plain_run.h"

#include <gtest/gtest.h>

#include <chrono>

namespace harness {
namespace {

// Takes options by value and overwrites program and args, so a caller sets only the environment,
// directory, input and timeout.
PlainResult run_shell(const std::string& script, PlainOptions options = {}) {
  options.program = "/bin/sh";
  options.args = {"-c", script};
  return run_plain(options);
}

TEST(PlainRun, CapturesBothStreamsAndTheExitCode) {
  PlainOptions options;
  options.stdin_bytes = "line one\nline two\n";
  // tr reads until end of input, so the later commands run only once the given bytes are followed
  // by a closed stdin.
  PlainResult r = run_shell("tr a-z A-Z; echo problem >&2; exit 3", options);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.out, "LINE ONE\nLINE TWO\n");
  EXPECT_EQ(r.err, "problem\n");
  EXPECT_EQ(r.status.describe(), "exit 3");
}

TEST(PlainRun, HasNoControllingTerminalAndEmptyInput) {
  // The subshell confines the failed exec redirection, which would otherwise end sh before the
  // else branch.
  PlainResult r = run_shell(
      "if (exec 3</dev/tty) 2>/dev/null; then echo tty; else echo no-tty; fi;"
      " [ -t 0 ] || [ -t 1 ] || [ -t 2 ] || echo no-std-tty; wc -c");
  EXPECT_EQ(r.out, "no-tty\nno-std-tty\n0\n");
  EXPECT_TRUE(r.status.exited_with(0));
}

TEST(PlainRun, EnvironmentChangesAndDefaultsApply) {
  PlainOptions options;
  options.env = {{"DOSDRIVES", "D=/tmp"}, {"HOME", std::nullopt}};
  options.cwd = "/usr";
  // ${HOME-unset} prints "unset" only for a missing variable, so one left set but empty would fail
  // here.
  PlainResult r =
      run_shell("echo \"$DOSDRIVES ${HOME-unset} ${NO_COLOR-nocolor-unset} $(pwd)\"", options);
  EXPECT_EQ(r.out, "D=/tmp unset nocolor-unset /usr\n");
}

TEST(PlainRun, KillsAProgramThatOutlivesTheTimeout) {
  PlainOptions options;
  options.timeout = Millis(300);
  auto begin = std::chrono::steady_clock::now();
  // The background sleep keeps stdout open after sh is gone.
  PlainResult r = run_shell("echo started; sleep 30 & sleep 30", options);
  EXPECT_EQ(r.status.describe(), "timed out (killed)");
  EXPECT_EQ(r.out, "started\n");
  // Both sleeps last 30 s, so ending within 3 s shows that the run waited neither for sh nor for
  // the background sleep to close stdout.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
}

TEST(PlainRun, ProgramThatCannotRunIsReported) {
  PlainOptions options;
  options.program = "/nonexistent/program";
  PlainResult r = run_plain(options);
  // The status keeps its default when nothing ran, so the reason is found in error alone.
  EXPECT_NE(r.error.find("No such file"), std::string::npos) << r.error;
  EXPECT_EQ(r.status.describe(), "not started");
}

}  // namespace
}  // namespace harness
