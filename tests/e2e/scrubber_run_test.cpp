// scrubber's run in a terminal, cell by cell: the run screen after some
// deletions and "Finished", the list window once it has scrolled, and the
// question per file answered N and Y. Each directory holds one chosen file,
// so the lines come in the order of the breadth-first walk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/scrubber_expected.h"
#include "tests/harness/temp_drive.h"

namespace {

using namespace scrubber_expected;
namespace fs = std::filesystem;

// A chain of directories A, A/B, A/B/C, ... with one file in each level
// (the first at the root); returns the host paths of the files.
std::vector<std::string> chain(harness::TempDrive& drive,
                               const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::string> made;
  std::string dir;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string path = dir + files[i].first;
    EXPECT_TRUE(drive.write_file(path, files[i].second));
    made.push_back(drive.host_path(path));
    dir += std::string(1, static_cast<char>('A' + i)) + "/";
  }
  return made;
}

void list_line(Canvas& c, int row, const std::string& text) {
  c.text(22, 8 + row, text, kBlack, kCyan);
}

TEST(ScrubberRun, RunScreenAfterDeletionsAndFinished) {
  harness::TempDrive drive;
  const auto files =
      chain(drive,
            {{"OLD.BAK", "0123456789"}, {"RO.BAK", "ro"}, {"EMPTY.TXT", ""}, {"FOO.BAK", "12345"}});
  ASSERT_TRUE(drive.write_file("KEEP.TXT", "keep"));
  ASSERT_TRUE(drive.write_file("notes.bakery", "keep"));
  ASSERT_TRUE(drive.apply("A/RO.BAK", {{}, 0444}));
  auto s = start_scrubber({"d:", "/n"}, {{"DOSDRIVES", drive.dosdrives('D')}}, drive.path());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();

  Canvas want = run_screen(3, 15, "D:", "Finished");
  list_line(want, 1, " OLD.BAK      deleted");
  list_line(want, 2, " RO.BAK Read Only - Not Deleted");
  list_line(want, 3, " EMPTY.TXT    deleted");
  list_line(want, 4, " FOO.BAK      deleted");
  expect_screen(*s, want);
  // The shell goes on below the last picture.
  EXPECT_EQ(s->cursor(), (harness::CursorPos{24, 0}));
  EXPECT_TRUE(s->screen().cursor_visible());
  EXPECT_FALSE(fs::exists(files[0]));
  EXPECT_TRUE(fs::exists(files[1]));
  EXPECT_FALSE(fs::exists(files[2]));
  EXPECT_FALSE(fs::exists(files[3]));
  EXPECT_TRUE(fs::exists(drive.host_path("KEEP.TXT")));
  EXPECT_TRUE(fs::exists(drive.host_path("notes.bakery")));
}

TEST(ScrubberRun, ListWindowScrollsAfterElevenLines) {
  harness::TempDrive drive;
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 1; i <= 12; ++i) files.push_back({"F" + std::to_string(100 + i) + ".BAK", "x"});
  chain(drive, files);
  auto s = start_scrubber({"d:", "/n"}, {{"DOSDRIVES", drive.dosdrives('D')}}, drive.path());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();

  // Lines 3 to 12 on rows 1 to 10, row 11 empty.
  Canvas want = run_screen(12, 12, "D:", "Finished");
  for (int line = 3; line <= 12; ++line) {
    list_line(want, line - 2, " F" + std::to_string(100 + line) + ".BAK     deleted");
  }
  expect_screen(*s, want);
}

TEST(ScrubberRun, QuestionPerFileTakesOnlyYAndN) {
  harness::TempDrive drive;
  const auto files = chain(drive, {{"A.BAK", "aa"}, {"B.BAK", "bbb"}});
  auto s = start_scrubber({"d:", "/p"}, {{"DOSDRIVES", drive.dosdrives('D')}}, drive.path());
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Is this as you wish?")) << s->dump();
  ASSERT_TRUE(s->send("y"));

  ASSERT_TRUE(s->wait_for_text("Delete A.BAK? (Y/N)")) << s->dump();
  ASSERT_TRUE(s->settle());
  Canvas want = run_screen(0, 0, "D:", "Delete A.BAK? (Y/N)");
  expect_screen(*s, want);
  ASSERT_TRUE(s->send("x\r"));
  ASSERT_TRUE(s->send("n"));

  ASSERT_TRUE(s->wait_for_text("Delete B.BAK? (Y/N)")) << s->dump();
  ASSERT_TRUE(s->send("Y"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();

  // N leaves no line and no change of row: B's line is the first.
  want = run_screen(1, 3, "D:", "Finished");
  list_line(want, 1, " B.BAK        deleted");
  expect_screen(*s, want);
  EXPECT_TRUE(fs::exists(files[0]));
  EXPECT_FALSE(fs::exists(files[1]));
}

TEST(ScrubberRun, RefusedDeletionIsListedWithItsReasonAndNotCounted) {
  harness::TempDrive drive;
  ASSERT_TRUE(drive.write_file("frozen/F.BAK", "frozen"));
  ASSERT_TRUE(drive.write_file("locked/L.BAK", "locked"));
  ASSERT_TRUE(drive.write_file("locked2/M.BAK", "locked"));
  ASSERT_TRUE(drive.apply("frozen", {{}, 0555}));
  ASSERT_TRUE(drive.apply("locked", {{}, 0}));
  ASSERT_TRUE(drive.apply("locked2", {{}, 0}));
  auto s = start_scrubber({"d:", "/n"}, {{"DOSDRIVES", drive.dosdrives('D')}}, drive.path());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();
  // The folders that cannot be entered are skipped; the run goes on to its end.
  Canvas want = run_screen(0, 0, "D:", "Finished");
  list_line(want, 1, " F.BAK Not Deleted - no permission");
  expect_screen(*s, want);
  EXPECT_TRUE(fs::exists(drive.host_path("frozen/F.BAK")));
}

TEST(ScrubberRun, CtrlCAtTheQuestionEndsTheRunWithNothingMoreDeleted) {
  harness::TempDrive drive;
  const auto files = chain(drive, {{"A.BAK", "aa"}, {"B.BAK", "bbb"}});
  auto s = start_scrubber({"d:", "/p", "/n"}, {{"DOSDRIVES", drive.dosdrives('D')}}, drive.path());
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Delete A.BAK? (Y/N)")) << s->dump();
  ASSERT_TRUE(s->send("\x03"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 255") << s->dump();
  // "^C" and its line break go to the status line's one-row window, which
  // scrolls them away.
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
  EXPECT_TRUE(fs::exists(files[0]));
  EXPECT_TRUE(fs::exists(files[1]));
}

TEST(ScrubberRun, LongAndHostileNamesFitTheirRow) {
  harness::TempDrive drive;
  const std::string long_name = std::string(40, 'n') + ".bak";
  chain(drive, {{long_name, "x"}, {"esc\x1b[2J.bak", "y"}, {"line\nfeed.bak", "z"}});
  auto s = start_scrubber({"d:", "/n"}, {{"DOSDRIVES", drive.dosdrives('D')}}, drive.path());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();
  Canvas want = run_screen(3, 3, "D:", "Finished");
  list_line(want, 1, " " + std::string(29, 'n') + " deleted");
  list_line(want, 2, " esc?[2J.bak  deleted");
  list_line(want, 3, " line?feed.bak deleted");
  expect_screen(*s, want);
  EXPECT_EQ(s->terminal_output().find("esc\x1b[2J"), std::string::npos);
}

}  // namespace
