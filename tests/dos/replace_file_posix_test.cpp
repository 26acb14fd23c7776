// Replacing a file in one step, what only POSIX hosts have: mode and owner of
// the new file, a file-size limit, and signals that wait until the step is
// over. What every host shares is in replace_file_test.cpp.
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

TEST(ReplaceFile, AFileSizeLimitIsAnErrorAndLeavesTheOldFile) {
  // A file-size limit stops the write half-way: an error, not the signal,
  // though the program has left SIGXFSZ at its default.
  TempTree tree;
  const std::string path = tree.file("keep", "precious");
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(std::signal(SIGXFSZ, SIG_DFL), SIG_DFL);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const dos::ReplaceResult done = dos::replace_file(path, bytes(std::string(1 << 20, 'y')), {0644});
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(done);
  EXPECT_FALSE(done.at_rename);
  EXPECT_EQ(done.error, EFBIG);
  EXPECT_EQ(std::signal(SIGXFSZ, SIG_DFL), SIG_DFL) << "the default is back";
  EXPECT_EQ(TempTree::read(path), "precious");
  EXPECT_EQ(names(tree), std::vector<std::string>{"keep"});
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

}  // namespace
