// scrubber and links whose target cannot be reached (missing, a loop): files
// of their own size, chosen by their names like any file and never as empty
// files; only the link goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/scrubber_expected.h"
#include "tests/harness/temp_drive.h"

namespace {

using namespace scrubber_expected;
namespace fs = std::filesystem;

bool link_exists(const std::string& path) {
  return fs::is_symlink(fs::symlink_status(path));
}

TEST(ScrubberLinks, UnreachableLinksAreChosenByNameAndOnlyTheLinkGoes) {
  harness::TempDrive drive;
  // One per level, so that the lines come in the walk's order.
  ASSERT_TRUE(drive.make_symlink("OLD.BAK", "nowhere-at-all"));  // 14 bytes
  ASSERT_TRUE(drive.make_symlink("A/SELF.BAK", "SELF.BAK"));     // 8 bytes
  ASSERT_TRUE(drive.make_symlink("A/B/LOOP.TXT", "LOOP2.TXT"));  // not chosen, never empty
  ASSERT_TRUE(drive.make_symlink("A/B/LOOP2.TXT", "LOOP.TXT"));
  auto s = start_scrubber({"d:", "/n"}, {{"DOSDRIVES", drive.dosdrives('D')}}, drive.path());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();

  Canvas want = run_screen(2, 22, "D:", "Finished");
  want.text(22, 9, " OLD.BAK      deleted", kBlack, kCyan);
  want.text(22, 10, " SELF.BAK     deleted", kBlack, kCyan);
  expect_screen(*s, want);
  EXPECT_FALSE(link_exists(drive.host_path("OLD.BAK")));
  EXPECT_FALSE(link_exists(drive.host_path("A/SELF.BAK")));
  EXPECT_TRUE(link_exists(drive.host_path("A/B/LOOP.TXT")));
  EXPECT_TRUE(link_exists(drive.host_path("A/B/LOOP2.TXT")));
}

}  // namespace
