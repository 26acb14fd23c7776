// The lister on a live terminal: resizes during colour output lose no row,
// a pause after a resize fills the new height, output to a pipe or a file
// never pauses, and 25-row adapters scroll into the scrollback like vga.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/paged_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using harness::Key;
using harness::Millis;
using paged_run::lines_seen;

const std::string kPause = "Press any key to continue (or ESC to exit)";

// The names "f000".."f999" that start lines, in the order seen.
std::vector<std::string> names_seen(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    if (line.size() >= 4 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1]))) {
      names.push_back(line.substr(0, 4));
    }
  }
  return names;
}

std::vector<std::string> numbered_names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d", i);
    names.push_back(name);
  }
  return names;
}

class TarnLiveTerminal : public testing::Test {
 protected:
  void make_files(int count) {
    for (const std::string& name : numbered_names(count)) {
      ASSERT_TRUE(drive_.make_file(name + ".txt", 1, {harness::local_time(2020, 1, 1)}));
    }
  }

  harness::PtyOptions options(int rows, int cols) const {
    harness::PtyOptions o;
    o.rows = rows;
    o.cols = cols;
    o.cwd = drive_.path();
    o.env["DOSDRIVES"] = drive_.dosdrives('C');
    o.env["TARN"] = std::nullopt;
    o.env["TARN_PROGRAM"] = harness::built_program("tarn");
    return o;
  }

  // The lister with `args` in a pty, or a shell command line that runs it as
  // "$TARN_PROGRAM".
  std::unique_ptr<harness::PtySession> start(harness::PtyOptions o, std::vector<std::string> args,
                                             const std::string& shell_line = "") {
    if (shell_line.empty()) {
      o.program = harness::built_program("tarn");
      o.args = std::move(args);
    } else {
      o.program = "/bin/sh";
      o.args = {"-c", shell_line};
    }
    EXPECT_FALSE(harness::built_program("tarn").empty()) << "tarn not found under TARN_BUILD_DIR";
    auto session = e2e::start_session(o);
    EXPECT_TRUE(session);
    return session;
  }

  harness::TempDrive drive_;
};

// The lines of a run without the free space, which other processes change.
std::vector<std::string> without_free_space(std::vector<std::string> lines) {
  std::erase_if(lines,
                [](const std::string& l) { return l.find("Available disk space") != l.npos; });
  return lines;
}

TEST_F(TarnLiveTerminal, ResizesDuringAColourTreeLoseNoLine) {
  for (int d = 0; d < 100; ++d) {
    for (int s = 0; s < 30; ++s) {
      ASSERT_TRUE(drive_.make_dir("d" + std::to_string(d) + "/s" + std::to_string(s)));
    }
  }
  const std::string line = "\"$TARN_PROGRAM\" -pd c:/; echo \"rc=$?\"";
  // The same tree on a terminal left alone.
  auto still = start(options(40, 100), {}, line);
  ASSERT_TRUE(still);
  ASSERT_EQ(still->wait_exit(Millis(60000)).describe(), "exit 0");
  const std::vector<std::string> reference = without_free_space(lines_seen(*still));
  ASSERT_GT(reference.size(), 3100u);
  ASSERT_EQ(reference.back(), "rc=0");

  // Shrunk and grown (rows and columns) while the rows are on their way.
  auto s = start(options(40, 100), {}, line);
  ASSERT_TRUE(s);
  const struct {
    int rows;
    int cols;
  } sizes[] = {{25, 100}, {60, 120}, {20, 100}, {45, 110}, {30, 100}};
  size_t seen = 0;
  for (const auto& size : sizes) {
    seen += 400;
    ASSERT_TRUE(
        s->wait_until([&] { return s->screen().scrollback().size() >= seen; }, Millis(60000)))
        << s->dump();
    s->resize(size.rows, size.cols);
  }
  ASSERT_EQ(s->wait_exit(Millis(60000)).describe(), "exit 0");
  EXPECT_EQ(without_free_space(lines_seen(*s)), reference);
  EXPECT_EQ(s->cursor(), (harness::CursorPos{s->screen().find("rc=0")->row + 1, 0}));
}

TEST_F(TarnLiveTerminal, APauseAfterAResizeFillsTheNewHeight) {
  make_files(150);
  auto s = start(options(25, 80), {"-1"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
  EXPECT_EQ(s->screen().find(kPause)->row, 24);

  // Taller: the next page is 39 rows, the prompt on the last one.
  s->resize(40, 80);
  ASSERT_TRUE(s->settle());
  ASSERT_TRUE(s->send_key(Key::Enter));
  ASSERT_TRUE(s->wait_until([&] {
    const auto at = s->screen().find(kPause);
    return at && at->row == 39;
  })) << s->dump();
  for (int r = 0; r < 39; ++r) EXPECT_FALSE(s->row(r).empty()) << r << "\n" << s->dump();

  // Shorter: 14 rows, the prompt on row 14, nothing scrolled past unseen.
  s->resize(15, 80);
  ASSERT_TRUE(s->settle());
  const std::vector<std::string> before = names_seen(lines_seen(*s));
  ASSERT_TRUE(s->send_key(Key::Enter));
  // The old prompt is on row 14 already: the new one comes with 14 more rows.
  ASSERT_TRUE(s->wait_until([&] {
    const auto at = s->screen().find(kPause);
    return at && at->row == 14 && names_seen(lines_seen(*s)).size() >= before.size() + 14;
  })) << s->dump();
  ASSERT_TRUE(s->settle());
  for (int r = 0; r < 14; ++r) EXPECT_FALSE(s->row(r).empty()) << r << "\n" << s->dump();
  EXPECT_EQ(names_seen(lines_seen(*s)).size(), before.size() + 14) << s->dump();

  ASSERT_TRUE(s->send_key(Key::Escape));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  // Every entry up to the last page once, in order.
  const std::vector<std::string> names = names_seen(lines_seen(*s));
  const std::vector<std::string> all = numbered_names(150);
  ASSERT_LE(names.size(), all.size());
  EXPECT_EQ(names, std::vector<std::string>(all.begin(), all.begin() + names.size()));
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
}

TEST_F(TarnLiveTerminal, OutputToAPipeOrAFileNeverPauses) {
  make_files(120);
  // Pausing is on in the default settings; k gives plain output.
  auto piped = start(options(25, 80), {}, "\"$TARN_PROGRAM\" -k1 c:/ | cat; echo \"rc=$?\"");
  ASSERT_TRUE(piped);
  EXPECT_EQ(piped->wait_exit().describe(), "exit 0");
  EXPECT_EQ(names_seen(lines_seen(*piped)), numbered_names(120));
  EXPECT_EQ(piped->terminal_output().find(kPause), std::string::npos);
  // Nothing but the text: no query, no colour, no cursor move.
  EXPECT_EQ(piped->terminal_output().find('\x1b'), std::string::npos);
  EXPECT_EQ(lines_seen(*piped).back(), "rc=0");
  EXPECT_EQ(piped->modes_now(), piped->modes_at_start());

  harness::TempDrive out;
  const std::string list = out.host_path("list.txt");
  harness::PtyOptions to_file = options(25, 80);
  to_file.stdout_to = harness::Redirect::file(list);
  auto s = start(to_file, {"-k1", "c:/"});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_EQ(s->terminal_output(), "") << "the terminal is not touched";
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
  std::ifstream in(list, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.find(kPause), std::string::npos);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = written.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(written.substr(at, end - at));
  }
  EXPECT_EQ(names_seen(lines), numbered_names(120));
}

TEST_F(TarnLiveTerminal, TwentyFiveRowAdaptersScrollIntoTheScrollback) {
  make_files(140);
  for (const char* adapter : {"mda", "cga", "mcga", "herc", "none"}) {
    SCOPED_TRACE(adapter);
    harness::PtyOptions o = options(40, 80);
    o.env["DOSADAPTER"] = adapter;
    // Started below earlier text, and after a clear of the screen.
    for (const char* args : {"-1p", "-1pc"}) {
      SCOPED_TRACE(args);
      auto s = start(o, {}, std::string("seq 30; \"$TARN_PROGRAM\" ") + args + " c:/");
      ASSERT_TRUE(s);
      EXPECT_EQ(s->wait_exit().describe(), "exit 0");
      EXPECT_EQ(names_seen(lines_seen(*s)), numbered_names(140));
      EXPECT_TRUE(s->screen().contains("140 files totalling")) << s->dump();
      EXPECT_EQ(s->cursor().col, 0);
    }
  }
}

TEST_F(TarnLiveTerminal, ThePlainFooterOnANarrowTerminal) {
  make_files(3);
  // The footer's line as it would be written whole, from the drive's figures.
  struct statvfs fs {};
  ASSERT_EQ(statvfs(drive_.path().c_str(), &fs), 0);
  const auto digits = [](uint64_t n) {
    const size_t d = std::to_string(n).size();
    return d + (d - 1) / 3;
  };
  const size_t whole = 60 + digits(uint64_t{fs.f_blocks} * fs.f_frsize) +
                       digits(uint64_t{fs.f_bavail} * fs.f_frsize);
  if (whole <= 80) GTEST_SKIP() << "this disk's figures fit 80 columns";
  auto s = start(options(25, 80), {"-k1p"});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  const auto capacity = s->screen().find("Disk capacity = ");
  ASSERT_TRUE(capacity) << s->dump();
  const std::string first = s->row(capacity->row);
  const std::string second = s->row(capacity->row + 1);
  EXPECT_TRUE(first.ends_with(" bytes")) << s->dump();
  EXPECT_EQ(first.find("Available"), std::string::npos) << s->dump();
  // The free space ends where the rule ends, in column 78.
  EXPECT_TRUE(second.starts_with("  ")) << s->dump();
  EXPECT_NE(second.find("Available disk space = "), std::string::npos) << s->dump();
  EXPECT_EQ(second.size(), 79u) << s->dump();
}

}  // namespace
