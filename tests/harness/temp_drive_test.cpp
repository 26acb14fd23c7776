// Temporary drives: files carry the size, time and mode asked for, and
// everything goes away afterwards, read-only folders included.
#include "tests/harness/temp_drive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harness {
namespace {

// Fills one drive with a file of 5,000,000,000 bytes, more than 32 bits can count, a short text
// file and folders with restricted modes, then compares what stat() and dosdrives() report. The
// inner scope destroys the drive before the last check, so access() shows whether the destructor
// removed everything.
TEST(TempDrive, MakesFilesWithSizeTimeAndMode) {
  std::string root;
  {
    TempDrive drive;
    ASSERT_FALSE(drive.path().empty());
    root = drive.path();
    std::time_t when = local_time(1995, 6, 15, 13, 45, 30);
    ASSERT_TRUE(drive.make_file("Sub/Big.DAT", 5'000'000'000ull, {when, 0444}));
    ASSERT_TRUE(drive.write_file("notes.txt", "hello"));
    ASSERT_TRUE(drive.make_dir("locked", {std::nullopt, 0500}));
    ASSERT_TRUE(drive.write_file("locked2/inner.txt", "x"));
    // Closed only after inner.txt exists, since an ordinary user could not create a file in a
    // folder of mode 0000.
    ASSERT_TRUE(drive.apply("locked2", {std::nullopt, 0000}));

    struct stat st {};
    ASSERT_EQ(stat(drive.host_path("Sub/Big.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 5'000'000'000ll);
    EXPECT_EQ(st.st_mtime, when);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    EXPECT_EQ(local.tm_hour, 13);
    ASSERT_EQ(stat(drive.host_path("notes.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 5);

    EXPECT_EQ(drive.dosdrives('D'), "D=" + root);
    EXPECT_EQ(drive.dosdrives('E', "WORK.DAT"), "E=" + root + "|WORK.DAT");
  }
  EXPECT_NE(access(root.c_str(), F_OK), 0) << root << " was left behind";
}

}  // namespace
}  // namespace harness
