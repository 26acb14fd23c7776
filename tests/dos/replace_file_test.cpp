// Replacing a file in one step: contents, mode and owner of the new file, no
// temporary file on any path, failures that leave the old file whole, and the
// program's signal state as it was.
#include "dos/replace_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_tree.h"

namespace {

using dos_test::TempTree;

std::span<const uint8_t> bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> names(const TempTree& tree) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(tree.root())) {
    found.push_back(e.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The step at which a child process signals itself.
dos::ReplaceStep g_signal_at = dos::ReplaceStep::kCreated;

TEST(ReplaceFile, NewContentsTakeTheGivenModeAndOwner) {
  TempTree tree;
  const std::string path = tree.file("tarn", "old contents");
  dos::FileLook look{04751, dos::kKeepOwner, dos::kKeepOwner};
  if (geteuid() == 0) look = {04751, 65534, 65534};
  const dos::ReplaceResult done = dos::replace_file(path, bytes("new"), look);
  EXPECT_TRUE(done) << done.error;
  EXPECT_EQ(TempTree::read(path), "new");
  EXPECT_EQ(TempTree::mode(path), 04751u) << "set-user-id kept: the mode is given after the owner";
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  if (geteuid() == 0) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
  EXPECT_EQ(names(tree), std::vector<std::string>{"tarn"});
}

TEST(ReplaceFile, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  TempTree tree;
  const std::string path = tree.file("keep", "precious");
  tree.dir("adir");
  tree.file("adir/inside", "x");

  // The new file cannot be renamed over a folder that holds something.
  dos::ReplaceResult done = dos::replace_file(tree.path("adir"), bytes("x"), {});
  EXPECT_FALSE(done);
  EXPECT_TRUE(done.at_rename);
  EXPECT_TRUE(done.error == EISDIR || done.error == ENOTEMPTY || done.error == EEXIST)
      << done.error;

  // A file-size limit stops the write half-way: an error, not the signal,
  // though the program has left SIGXFSZ at its default.
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(std::signal(SIGXFSZ, SIG_DFL), SIG_DFL);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  done = dos::replace_file(path, bytes(std::string(1 << 20, 'y')), {0644});
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(done);
  EXPECT_FALSE(done.at_rename);
  EXPECT_EQ(done.error, EFBIG);
  EXPECT_EQ(std::signal(SIGXFSZ, SIG_DFL), SIG_DFL) << "the default is back";

  // No folder to write in.
  done = dos::replace_file(tree.path("nothere/keep"), bytes("x"), {});
  EXPECT_EQ(done.error, ENOENT);

  EXPECT_EQ(TempTree::read(path), "precious");
  EXPECT_EQ(names(tree), (std::vector<std::string>{"adir", "keep"}));
}

TEST(ReplaceFile, TerminationWaitsUntilTheReplacementIsOver) {
  // A child replacing a file is sent SIGTERM at each step. It ends by the
  // signal, but only after the rename: the new file whole and no temporary
  // file.
  for (const dos::ReplaceStep step :
       {dos::ReplaceStep::kCreated, dos::ReplaceStep::kWritten, dos::ReplaceStep::kNamed}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempTree tree;
    const std::string path = tree.file("tarn", "old");
    const std::string contents(1u << 20, 'n');
    g_signal_at = step;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGTERM, SIG_DFL);
      const bool done = static_cast<bool>(
          dos::replace_file(path, bytes(contents), {0644}, [](dos::ReplaceStep at) {
            if (at == g_signal_at) raise(SIGTERM);
          }));
      _exit(done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(TempTree::read(path), contents);
    EXPECT_EQ(names(tree), std::vector<std::string>{"tarn"});
  }
}

// True when the folder's file system makes unnamed files.
bool makes_unnamed_files(const std::string& dir) {
  const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

dos::ReplaceStep g_kill_at = dos::ReplaceStep::kCreated;

// A save killed at any step leaves the old file whole. While the new file is
// written it has no name, so nothing else is left; killed between naming it
// and the rename, the one leftover is of the save's own naming, and the next
// save of the same file removes it.
TEST(ReplaceFile, AKillAtAnyStepLeavesTheOldFileAndTheNextSaveCleansUp) {
  for (const dos::ReplaceStep step :
       {dos::ReplaceStep::kCreated, dos::ReplaceStep::kWritten, dos::ReplaceStep::kNamed}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempTree tree;
    const std::string path = tree.file("tarn", "old contents");
    tree.file("tarn.bak", "unrelated");
    tree.file(".tarn.notours", "unrelated");
    const std::vector<std::string> before = names(tree);
    g_kill_at = step;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dos::replace_file(path, bytes(std::string(1 << 20, 'n')), {}, [](dos::ReplaceStep at) {
        if (at == g_kill_at) raise(SIGKILL);
      });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(TempTree::read(path), "old contents");
    const std::vector<std::string> after = names(tree);
    if (step != dos::ReplaceStep::kNamed && makes_unnamed_files(tree.root())) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(after.size(), before.size() + 1);
    }

    EXPECT_TRUE(dos::replace_file(path, bytes("new contents"), {}));
    EXPECT_EQ(TempTree::read(path), "new contents");
    EXPECT_EQ(names(tree), before);
  }
}

TEST(ReplaceFile, RenameWithoutReplacingRefusesAnExistingName) {
  TempTree tree;
  const std::string from = tree.file("tarnnew", "new");
  const std::string to = tree.file("tarn", "old");
  EXPECT_EQ(dos::rename_no_replace(from, to), EEXIST);
  EXPECT_EQ(TempTree::read(to), "old");
  EXPECT_EQ(TempTree::read(from), "new");
  ASSERT_EQ(unlink(to.c_str()), 0);
  EXPECT_EQ(dos::rename_no_replace(from, to), 0);
  EXPECT_EQ(TempTree::read(to), "new");
  EXPECT_EQ(names(tree), std::vector<std::string>{"tarn"});
}

}  // namespace
