// scrubber on an emulated slow disk (DOSREADDELAY) of a few hundred
// directories, where its first pass over the drive takes seconds: the run
// screen is up, naming the directories read, while that pass goes on, and
// Ctrl-C ends the run at once in either pass with nothing more deleted.
// The first pass deletes nothing and the cleaning pass takes the root first,
// so a backup file at the root that is still there proves the run is still
// reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/scrubber_expected.h"
#include "tests/harness/temp_drive.h"

namespace {

using harness::Millis;
using namespace scrubber_expected;
namespace fs = std::filesystem;

constexpr int kTop = 20, kSub = 20;  // 400 directories below the root

// The status line's text (row 23, columns 22 to 58), blanks trimmed.
std::string status_line(const harness::PtySession& s) {
  std::string text;
  for (int col = 21; col <= 57; ++col) text += s.cell(22, col).text;
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The path of a directory of the tree below (D:\t3\s17, D:\t3) or of its root.
bool names_a_directory(const std::string& status) {
  static const std::regex directory(R"(D:\\(t[0-9]+(\\s[0-9]+)?)?)");
  return std::regex_match(status, directory);
}

// The root holds OLD.BAK; every one of the directories below it holds
// `leaf` when given.
void make_tree(harness::TempDrive& drive, const std::string& leaf = "") {
  ASSERT_TRUE(drive.write_file("OLD.BAK", "old"));
  for (int top = 0; top < kTop; ++top) {
    for (int sub = 0; sub < kSub; ++sub) {
      const std::string dir = "t" + std::to_string(top) + "/s" + std::to_string(sub);
      ASSERT_TRUE(leaf.empty() ? drive.make_dir(dir) : drive.write_file(dir + "/" + leaf, "bak"));
    }
  }
}

std::unique_ptr<harness::PtySession> start(harness::TempDrive& drive, std::vector<std::string> args,
                                           const std::string& delay_ms) {
  return start_scrubber(std::move(args),
                        {{"DOSDRIVES", drive.dosdrives('D')}, {"DOSREADDELAY", delay_ms}},
                        drive.path());
}

// Waits until the run screen shows and its status line has named two
// different directories while OLD.BAK is still there; false when the run got
// that far only after its reading was over (or never).
bool run_screen_shown_while_reading(harness::PtySession& s, const harness::TempDrive& drive) {
  std::string first;
  const bool shown = s.wait_until([&] {
    const bool drawn = s.screen().contains("SCRUBBER Disk Cleanup 1.0") &&
                       s.screen().contains("Recovered") && s.screen().contains("D:");
    if (drawn && names_a_directory(status_line(s))) first = status_line(s);
    return !first.empty();
  });
  if (!shown) return false;
  const bool changed = s.wait_until([&] {
    const std::string now = status_line(s);
    return names_a_directory(now) && now != first;
  });
  return changed && fs::exists(drive.host_path("OLD.BAK"));
}

int files_left(const harness::TempDrive& drive, const std::string& leaf) {
  int left = 0;
  for (const auto& entry : fs::recursive_directory_iterator(drive.path())) {
    if (entry.path().filename() == leaf) ++left;
  }
  return left;
}

TEST(ScrubberSlowDisk, RunScreenIsUpWhileTheFirstPassReads) {
  // With /N from the start; without it from the Y of the confirmation, which
  // must not stay frozen on the screen while the drive is read.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirmed with Y" : "/N");
    harness::TempDrive drive;
    make_tree(drive);
    ASSERT_TRUE(drive.write_file("t19/s19/DEEP.BAK", "deep"));
    auto s = start(drive,
                   confirm ? std::vector<std::string>{"d:"} : std::vector<std::string>{"d:", "/n"},
                   "20");
    ASSERT_TRUE(s);
    if (confirm) {
      ASSERT_TRUE(s->wait_for_text("Is this as you wish?")) << s->dump();
      ASSERT_TRUE(s->send("y"));
    }
    ASSERT_TRUE(run_screen_shown_while_reading(*s, drive)) << s->dump();
    expect_screen(*s, run_screen(0, 0, "D:", status_line(*s)));

    // The read goes on to its end, and the cleaning finds what it noted.
    EXPECT_EQ(s->wait_exit(Millis(60000)).describe(), "exit 0") << s->dump();
    EXPECT_EQ(status_line(*s), "Finished");
    EXPECT_FALSE(fs::exists(drive.host_path("OLD.BAK")));
    EXPECT_FALSE(fs::exists(drive.host_path("t19/s19/DEEP.BAK")));
  }
}

TEST(ScrubberSlowDisk, CtrlCWhileReadingEndsTheRunAtOnce) {
  // Reading the whole drive takes ten seconds or more: the run must end
  // long before that, having deleted nothing.
  harness::TempDrive drive;
  make_tree(drive, "X.BAK");
  auto s = start(drive, {"d:", "/n"}, "100");
  ASSERT_TRUE(s);
  ASSERT_TRUE(run_screen_shown_while_reading(*s, drive)) << s->dump();
  ASSERT_TRUE(s->send("\x03"));
  EXPECT_EQ(s->wait_exit(Millis(5000)).describe(), "exit 255") << s->dump();
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
  EXPECT_TRUE(fs::exists(drive.host_path("OLD.BAK")));
  EXPECT_EQ(files_left(drive, "X.BAK"), kTop * kSub);
}

TEST(ScrubberSlowDisk, CtrlCWhileCleaningEndsTheRunAtOnce) {
  // The cleaning pass reads each of the 400 directories again, one at a
  // time: the run must end long before it is through.
  harness::TempDrive drive;
  make_tree(drive, "X.BAK");
  auto s = start(drive, {"d:", "/n"}, "20");
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_until([&] { return !fs::exists(drive.host_path("OLD.BAK")); }, Millis(30000)))
      << s->dump();
  ASSERT_TRUE(s->send("\x03"));
  EXPECT_EQ(s->wait_exit(Millis(5000)).describe(), "exit 255") << s->dump();
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
  EXPECT_GT(files_left(drive, "X.BAK"), kTop * kSub / 2);
}

}  // namespace
