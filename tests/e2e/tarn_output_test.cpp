// The lister's standard output is never lost or cut short: write errors are
// reported with status 2, signals do not interrupt a long piped listing, a
// background job runs to its end without touching the terminal, batch lines
// never carry a control character, and Ctrl-C mid-output still ends with
// "^C" and 255.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using harness::Millis;

std::string tarn_program() {
  const std::string program = harness::built_program("tarn");
  EXPECT_FALSE(program.empty()) << "tarn not found under TARN_BUILD_DIR";
  return program;
}

// `args` run by the shell (`$0` is tarn), in `drive` as C:, with no terminal.
harness::PlainResult run_in_shell(const harness::TempDrive& drive, const std::string& script,
                                  std::vector<std::string> extra = {}) {
  harness::PlainOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", script, tarn_program()};
  options.args.insert(options.args.end(), extra.begin(), extra.end());
  options.cwd = drive.path();
  options.env["DOSDRIVES"] = drive.dosdrives('C');
  options.env["TARN"] = std::nullopt;
  return harness::run_plain(options);
}

// The lines of a listing without the disk figures, which other processes may
// change between two runs.
std::vector<std::string> lines_without_disk_figures(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find("Disk capacity") == std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(TarnOutput, FailedWritesAreReportedWithStatus2) {
  harness::TempDrive drive;
  ASSERT_TRUE(drive.write_file("a.c", "x"));
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"exec \"$0\" -k1p > /dev/full", "Write error: No space left on device\n"},
      {"exec \"$0\" -kb > /dev/full", "Write error: No space left on device\n"},
      {"exec \"$0\" -k1p >&-", "Write error: Bad file descriptor\n"},
      {"exec \"$0\" -kb >&-", "Write error: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    const harness::PlainResult r = run_in_shell(drive, c.script);
    EXPECT_EQ(r.status.describe(), "exit 2") << c.script;
    EXPECT_EQ(r.err, c.message) << c.script;
  }
}

TEST(TarnOutput, AReaderThatLeavesEndsTheRunQuietly) {
  harness::TempDrive drive;
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(drive.write_file("f" + std::to_string(i), ""));
  // SIGPIPE ignored by whoever started tarn: the write fails with EPIPE.
  const harness::PlainResult r =
      run_in_shell(drive, "trap '' PIPE; \"$0\" -k1p | head -n 1 > /dev/null; echo done");
  EXPECT_EQ(r.status.describe(), "exit 0");
  EXPECT_EQ(r.out, "done\n");
  EXPECT_EQ(r.err, "") << "no message for a reader that has gone";
}

TEST(TarnOutput, BatchLinesNeverCarryAControlCharacter) {
  harness::TempDrive drive;
  ASSERT_TRUE(drive.write_file("good.c", ""));
  ASSERT_TRUE(drive.write_file("evil\nrm -rf x.c", ""));
  ASSERT_TRUE(drive.write_file("bell\a.c", ""));
  const harness::PlainResult r = run_in_shell(drive, "exec \"$0\" -kb '[del ' '*.c'");
  EXPECT_EQ(r.status.describe(), "exit 0");
  EXPECT_EQ(r.out, "del good.c\n");
  // One line per name left out, the name shown safely.
  EXPECT_NE(r.err.find("evil?rm -rf x.c\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bell?.c\n"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
}

// A directory of 20,000 files, made once for the tests that need volume.
class TarnLongOutput : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    drive_ = new harness::TempDrive();
    for (int i = 0; i < kFiles; ++i) {
      ASSERT_TRUE(drive_->write_file("f" + std::to_string(100000 + i) + ".txt", "x"));
    }
  }
  static void TearDownTestSuite() {
    delete drive_;
    drive_ = nullptr;
  }
  static std::string reference_listing() {
    const harness::PlainResult r = run_in_shell(*drive_, "exec \"$0\" -k1p");
    EXPECT_EQ(r.status.describe(), "exit 0");
    return r.out;
  }
  static std::unique_ptr<harness::PtySession> start(harness::PtyOptions options) {
    options.cwd = drive_->path();
    options.env["DOSDRIVES"] = drive_->dosdrives('C');
    options.env["TARN"] = std::nullopt;
    auto session = e2e::start_session(options);
    EXPECT_TRUE(session);
    return session;
  }

  static constexpr int kFiles = 20000;
  static harness::TempDrive* drive_;
};
harness::TempDrive* TarnLongOutput::drive_ = nullptr;

TEST_F(TarnLongOutput, ResizesDuringAPipedListingLoseNoLine) {
  const std::string reference = reference_listing();
  ASSERT_GT(std::count(reference.begin(), reference.end(), '\n'), kFiles);

  harness::PtyOptions options;
  options.program = tarn_program();
  options.args = {"-k1p"};
  options.stdout_to = harness::Redirect::pipe();
  auto s = start(options);
  ASSERT_TRUE(s);
  for (int i = 0; i < 200 && s->running(); ++i) {
    s->signal(SIGWINCH);
    s->wait_until([] { return false; }, Millis(2));  // reads a little meanwhile
  }
  EXPECT_EQ(s->wait_exit(Millis(120000)).describe(), "exit 0");
  EXPECT_EQ(lines_without_disk_figures(s->captured_stdout()),
            lines_without_disk_figures(reference));
}

TEST_F(TarnLongOutput, ABackgroundJobRunsToItsEndWithoutTheTerminal) {
  const std::string reference = reference_listing();
  harness::TempDrive out;
  const std::string list = out.host_path("list");
  // A job-control shell: a background job that touched the terminal (a mode,
  // a query, a byte) would be stopped, and `wait` would report it.
  harness::PtyOptions options;
  options.program = "/bin/bash";
  options.args = {"-c", "set -m; stty tostop; \"$0\" -k1p > \"$1\" & wait $!; echo \"status=$?\"",
                  tarn_program(), list};
  auto s = start(options);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit(Millis(120000)).describe(), "exit 0");
  EXPECT_TRUE(s->screen().contains("status=0")) << s->dump();
  std::ifstream in(list, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(lines_without_disk_figures(written), lines_without_disk_figures(reference));
}

TEST_F(TarnLongOutput, CtrlCInTheMiddleOfOutputShowsCaretCAndEndsWith255) {
  harness::PtyOptions options;
  options.program = tarn_program();
  options.args = {"-k1p"};
  auto s = start(options);
  ASSERT_TRUE(s);
  // Ctrl-S holds the terminal's output, so that tarn is surely stopped in
  // the middle of a write when Ctrl-C comes; Ctrl-Q lets the output go on.
  ASSERT_TRUE(s->send("\x13"));
  const std::string syscall_file = "/proc/" + std::to_string(s->pid()) + "/syscall";
  ASSERT_TRUE(s->wait_until(
      [&] {
        // Held in a write to standard output, or waiting for the terminal
        // to take the screen's bytes.
        std::ifstream in(syscall_file);
        long number = -1;
        in >> number;
        return number == SYS_write || number == SYS_poll || number == SYS_ppoll;
      },
      Millis(60000)))
      << "tarn never wrote";
  ASSERT_TRUE(s->send_key(harness::Key::CtrlC));
  ASSERT_TRUE(s->send("\x11"));
  EXPECT_EQ(s->wait_exit(Millis(30000)).describe(), "exit 255");
  EXPECT_TRUE(s->screen().contains("^C")) << s->dump();
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
}

}  // namespace
