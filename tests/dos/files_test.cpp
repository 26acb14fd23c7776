/*
 * Exercises whole-file reads and writes, deletion, renaming and size queries through DOS paths,
 * then checks the outcome on the host side. D: is a fresh temporary tree for each test. Several
 * tests change settings of the whole process, namely the umask, the file-size limit, a signal's
 * handling and the alarm, and put them back before they end. Where the error number matters, errno
 * is cleared just before the call and read before anything else can change it.
 */
#include "dos/files.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dos/attributes.h"
#include "dos/drives.h"
#include "temp_tree.h"

namespace {

using dos_test::TempTree;

class Files : public ::testing::Test {
 protected:
  // The working directory "/" is outside the tree, so D: is not the current drive and the paths
  // below spell out their letter.
  void SetUp() override { dos::init_drives({{'D', tree_.root(), ""}}, "/"); }

  std::size_t entries_in_root() const {
    std::size_t count = 0;
    // The iterator leaves out "." and ".." but lists other dot names, so a leftover temporary file
    // is counted even if it is hidden.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree_.root()))
      ++count;
    return count;
  }

  TempTree tree_;
};

TEST_F(Files, AtomicWriteReplacesContentsAndKeepsPermissions) {
  const std::string path = tree_.file("Tarn", "old contents");
  // An unusual mode, which neither a umask default nor a temporary file's 0600 would give by
  // chance.
  chmod(path.c_str(), 0751);
  ASSERT_TRUE(dos::write_whole_file("d:\\tarn", "new"));  // finds "Tarn" ignoring case
  EXPECT_EQ(TempTree::read(path), "new");
  EXPECT_EQ(TempTree::mode(path), 0751u);
  EXPECT_EQ(entries_in_root(), 1u);  // no temporary file left behind

  // a new file takes the umask's permissions, not the temporary file's 0600
  const mode_t old_mask = umask(022);
  ASSERT_TRUE(dos::write_whole_file("d:\\fresh", std::string(100000, 'x')));
  umask(old_mask);
  EXPECT_EQ(TempTree::mode(tree_.path("fresh")), 0644u);
  EXPECT_EQ(TempTree::read(tree_.path("fresh")).size(), 100000u);
}

TEST_F(Files, AtomicWriteKeepsStoredAttributes) {
  // Replacing a file puts a new one under the old name, so attributes stored with the old file are
  // lost unless they are carried over.
  const std::string path = tree_.file("marked", "old");
  if (!dos::set_attributes("d:\\marked", 0x02 | 0x04)) GTEST_SKIP() << "no user attributes here";
  ASSERT_TRUE(dos::write_whole_file("d:\\marked", "new"));
  EXPECT_EQ(TempTree::read(path), "new");
  EXPECT_EQ(dos::get_attributes("d:\\marked"), std::optional<uint8_t>(0x02 | 0x04));
}

TEST_F(Files, AtomicWriteRewritesALinksTarget) {
  const std::string target = tree_.file("real", "old");
  // The link's text is relative and is read from the link's own directory. Renaming a new file
  // onto "alias" would turn the link into a plain file and leave "real" with its old contents.
  ASSERT_EQ(symlink("real", tree_.path("alias").c_str()), 0);
  ASSERT_TRUE(dos::write_whole_file("d:\\alias", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(tree_.path("alias")));
  EXPECT_EQ(TempTree::read(target), "new");
}

TEST_F(Files, FailedWriteLeavesTheOldFileWhole) {
  const std::string path = tree_.file("keep", "precious");

  // Three targets that cannot be written: one in a missing directory, one on an unmapped drive,
  // and a directory.
  EXPECT_FALSE(dos::write_whole_file("d:\\nothere\\keep", "x"));
  EXPECT_FALSE(dos::write_whole_file("q:\\keep", "x"));
  tree_.dir("adir");
  EXPECT_FALSE(dos::write_whole_file("d:\\adir", "x"));

  // a read-only file is not rewritten behind its owner's back
  chmod(path.c_str(), 0444);
  // On POSIX a rename needs write permission on the directory only, so a 0444 file could be
  // replaced. The refusal has to come from a check of the file itself.
  errno = 0;
  EXPECT_FALSE(dos::write_whole_file("d:\\keep", "x"));
  EXPECT_EQ(errno, EACCES);
  // Writable again, so that the next failure can come from the size limit alone.
  chmod(path.c_str(), 0644);

  // the disk "fills" halfway through the write
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 4096;
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with EFBIG instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  errno = 0;
  const bool written = dos::write_whole_file("d:\\keep", std::string(1 << 20, 'y'));
  // Saved at once, since the calls that restore the limit and the handler may change errno.
  const int error = errno;
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, EFBIG);

  EXPECT_EQ(TempTree::read(path), "precious");
  EXPECT_EQ(entries_in_root(), 2u);  // "keep" and "adir": no temporary file
}

TEST_F(Files, ReadWholeFileHonoursTheSizeBound) {
  tree_.file("image", std::string(1000, 'z'));
  struct Case {
    uint64_t bound;
    dos::ReadStatus status;
  };
  // The bound is inclusive: 1000 bytes pass a bound of 1000 and fail one of 999. The largest value
  // must work as well, so arithmetic on the bound must not wrap around.
  const Case cases[] = {
      {1000, dos::ReadStatus::kOk},
      {UINT64_MAX, dos::ReadStatus::kOk},
      {999, dos::ReadStatus::kTooLarge},
      {0, dos::ReadStatus::kTooLarge},
  };
  for (const Case& c : cases) {
    const dos::ReadResult result = dos::read_whole_file("d:\\IMAGE", c.bound);
    EXPECT_EQ(result.status, c.status) << c.bound;
    // The size is reported even when the file is refused, while the data stays empty.
    EXPECT_EQ(result.size_bytes, 1000u) << c.bound;
    EXPECT_EQ(result.data.size(), c.status == dos::ReadStatus::kOk ? 1000u : 0u) << c.bound;
  }
  tree_.file("empty");
  // An empty file fits a bound of zero.
  EXPECT_EQ(dos::read_whole_file("d:\\empty", 0).status, dos::ReadStatus::kOk);

  const dos::ReadResult missing = dos::read_whole_file("d:\\missing", 100);
  EXPECT_EQ(missing.status, dos::ReadStatus::kOpenFailed);
  EXPECT_EQ(missing.error_number, ENOENT);
  tree_.dir("adir");
  EXPECT_EQ(dos::read_whole_file("d:\\adir", 100).status, dos::ReadStatus::kOpenFailed);

  // a fifo without a writer would block an ordinary open for ever
  ASSERT_EQ(mkfifo(tree_.path("pipe").c_str(), 0644), 0);
  alarm(10);  // a hang ends the test run instead of stalling it
  EXPECT_EQ(dos::read_whole_file("d:\\pipe", 100).status, dos::ReadStatus::kOpenFailed);
  alarm(0);
}

TEST_F(Files, DeleteRefusesReadOnlyFilesAndDirectories) {
  const std::string locked = tree_.file("locked.bak", "x");
  chmod(locked.c_str(), 0444);
  tree_.file("plain.bak");
  tree_.dir("adir");

  EXPECT_TRUE(dos::delete_file("d:\\PLAIN.BAK"));
  EXPECT_FALSE(dos::file_exists("d:\\plain.bak"));
  EXPECT_FALSE(dos::delete_file("d:\\plain.bak"));
  EXPECT_FALSE(dos::delete_file("d:\\adir"));
  // file_exists is true for directories too, so this shows that the refused call left it in place.
  EXPECT_TRUE(dos::file_exists("d:\\adir"));

  // POSIX asks for permission on the directory, not the file, when a name is removed. Refusing a
  // read-only file is therefore a rule of delete_file's own.
  errno = 0;
  EXPECT_FALSE(dos::delete_file("d:\\locked.bak"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_TRUE(dos::file_exists("d:\\locked.bak"));
  // Clearing the attributes lifts the read-only state that chmod gave, after which the same
  // deletion succeeds.
  ASSERT_TRUE(dos::set_attributes("d:\\locked.bak", 0));
  EXPECT_TRUE(dos::delete_file("d:\\locked.bak"));
}

TEST_F(Files, RenameKeepsAnExistingTargetUnlessReplacing) {
  tree_.file("tarnnew", "new");
  tree_.file("tarn", "old");
  errno = 0;
  // "TARN" meets the existing "tarn" when case is ignored, so the target counts as taken although
  // no file is spelled that way.
  EXPECT_FALSE(dos::rename_file("d:\\tarnnew", "d:\\TARN", dos::RenameMode::kFailIfExists));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(TempTree::read(tree_.path("tarn")), "old");

  EXPECT_TRUE(dos::rename_file("d:\\tarnnew", "d:\\TARN", dos::RenameMode::kReplace));
  EXPECT_EQ(TempTree::read(tree_.path("tarn")), "new");  // replaced under its own name
  EXPECT_FALSE(dos::file_exists("d:\\tarnnew"));

  // a change of case renames the file itself
  EXPECT_TRUE(dos::rename_file("d:\\tarn", "d:\\Tarn", dos::RenameMode::kFailIfExists));
  EXPECT_TRUE(std::filesystem::exists(tree_.path("Tarn")));
  EXPECT_FALSE(std::filesystem::exists(tree_.path("tarn")));

  EXPECT_FALSE(dos::rename_file("d:\\missing", "d:\\other", dos::RenameMode::kReplace));
}

TEST_F(Files, ExistenceAndSize) {
  tree_.file("Data.Bin", std::string(123, 'a'));
  tree_.dir("adir");
  EXPECT_TRUE(dos::file_exists("d:\\data.bin"));
  EXPECT_EQ(dos::file_size("d:\\DATA.BIN"), 123u);
  // A directory has size 0, while a missing file gives nullopt, so the two can be told apart.
  EXPECT_EQ(dos::file_size("d:\\adir"), 0u);
  EXPECT_EQ(dos::file_size("d:\\missing"), std::nullopt);
  EXPECT_FALSE(dos::file_exists("q:\\data.bin"));
}

}  // namespace
