// The progress line of long reads: on an emulated slow disk (DOSREADDELAY)
// a tree or a listing of many file specs shows a line on the terminal while
// it reads; the line is gone from the final screen and from the scrollback,
// and redirected output never holds it.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using harness::Millis;

constexpr const char* kLine = "Reading: ";
// Each directory read takes this long: 20 directories take about 400 ms on
// two threads, well past the 50 ms after which the line shows when DOSDELAY
// scales the programs' delays to a tenth.
constexpr const char* kDelayMs = "40";
constexpr const char* kDelayPercent = "10";

class TarnProgress : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(drive_.make_file("t/d" + std::to_string(i) + "/f.c", 10));
    }
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(drive_.make_file("l/f" + std::to_string(i) + ".x" + std::to_string(i), 10));
    }
  }

  harness::EnvChanges env() const {
    harness::EnvChanges e;
    e["DOSDRIVES"] = drive_.dosdrives('C');
    e["DOSREADDELAY"] = kDelayMs;
    e["DOSDELAY"] = kDelayPercent;
    e["TARN"] = std::nullopt;
    return e;
  }

  std::unique_ptr<harness::PtySession> run_in_pty(std::vector<std::string> args,
                                                  harness::PtyOptions options = {}) {
    options.env = env();
    auto s = e2e::start_on_drive("tarn", std::move(args), drive_, options);
    if (s) {
      EXPECT_EQ(s->wait_exit(Millis(20000)).describe(), "exit 0") << s->dump();
    }
    return s;
  }

  harness::PlainResult run_without_terminal(std::vector<std::string> args) {
    harness::PlainOptions options;
    options.program = harness::built_program("tarn");
    options.args = std::move(args);
    options.cwd = drive_.path();
    options.env = env();
    options.timeout = Millis(20000);
    harness::PlainResult r = harness::run_plain(options);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.status.describe(), "exit 0");
    return r;
  }

  harness::TempDrive drive_;
};

// The free space of the real disk changes between two runs as others write.
std::string without_free_space(const std::string& text) {
  static const std::regex free_space("Available disk space = [0-9,]+");
  return std::regex_replace(text, free_space, "Available disk space = N");
}

TEST_F(TarnProgress, ShownWhileReadingGoneFromTheScreenAndTheScrollback) {
  // Colour and plain output on the terminal; a tree and a listing of eight
  // file specs in one directory (each read afresh).
  const std::vector<std::vector<std::string>> runs = {
      {"-dp", "c:\\t"},
      {"-dpk", "c:\\t"},
      {"-1p", "l\\*.x0", "l\\*.x1", "l\\*.x2", "l\\*.x3", "l\\*.x4", "l\\*.x5", "l\\*.x6",
       "l\\*.x7"},
  };
  for (const auto& args : runs) {
    auto s = run_in_pty(args);
    ASSERT_TRUE(s);
    const std::string trace = testing::PrintToString(args) + "\n" + s->dump();
    EXPECT_NE(s->terminal_output().find(kLine), std::string::npos) << trace;
    EXPECT_FALSE(s->screen().contains(kLine)) << trace;
    for (size_t i = 0; i < s->screen().scrollback().size(); ++i) {
      EXPECT_EQ(s->screen().scrollback_text(static_cast<int>(i)).find(kLine), std::string::npos)
          << trace;
    }
    EXPECT_TRUE(s->screen().contains("Available disk space = ")) << trace;
  }
}

TEST_F(TarnProgress, RedirectedOutputNeverHoldsIt) {
  // Standard output to a pipe while the terminal is there: exactly what a
  // run without any terminal writes.
  const std::vector<std::vector<std::string>> runs = {
      {"-dpk", "c:\\t"},
      {"-1pk", "l\\*.x0", "l\\*.x1", "l\\*.x2", "l\\*.x3", "l\\*.x4", "l\\*.x5", "l\\*.x6",
       "l\\*.x7"},
  };
  for (const auto& args : runs) {
    harness::PtyOptions options;
    options.stdout_to = harness::Redirect::pipe();
    auto s = run_in_pty(args, options);
    ASSERT_TRUE(s);
    const harness::PlainResult plain = run_without_terminal(args);
    EXPECT_EQ(s->captured_stdout().find(kLine), std::string::npos);
    EXPECT_EQ(without_free_space(s->captured_stdout()), without_free_space(plain.out))
        << testing::PrintToString(args);
    EXPECT_FALSE(s->screen().contains(kLine)) << s->dump();
  }
  // Batch lines carry no figures: byte for byte.
  harness::PtyOptions options;
  options.stdout_to = harness::Redirect::pipe();
  const std::vector<std::string> batch = {"-b",      "l\\*.x0", "l\\*.x1", "l\\*.x2",
                                          "l\\*.x3", "l\\*.x4", "l\\*.x5", "l\\*.x6"};
  auto s = run_in_pty(batch, options);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->captured_stdout(), run_without_terminal(batch).out);
}

}  // namespace
