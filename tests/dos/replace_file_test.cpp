// Replacing a file in one step, on every host: the new contents in place and
// nothing else left, failures that leave the old file whole, a save killed at
// any step that leaves the old file (and whose one leftover the next save
// removes), and a rename that never replaces.
#include "dos/replace_file.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_tree.h"

namespace {

using dos_test::TempTree;

std::span<const uint8_t> bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::u8path(dir))) {
    found.push_back(e.path().filename().string());  // ASCII names only
  }
  std::sort(found.begin(), found.end());
  return found;
}

void write(const std::string& path, const std::string& contents) {
  std::ofstream(std::filesystem::u8path(path), std::ios::binary) << contents;
}

// True when a file being written has no name yet, so a kill leaves nothing:
// on Windows it is marked for deletion until it is whole; on POSIX where the
// file system makes unnamed files.
bool nothing_left_while_written(const std::string& dir) {
#ifdef _WIN32
  (void)dir;
  return true;
#else
  const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
#endif
}

TEST(ReplaceFileOnEveryHost, NewContentsInPlaceAndNothingElseLeft) {
  TempTree tree;
  const std::string path = tree.file("tarn", "old contents");
  EXPECT_TRUE(dos::replace_file(path, bytes("new"), {}));
  EXPECT_EQ(TempTree::read(path), "new");
  EXPECT_TRUE(dos::replace_file(path, bytes(std::string(3u << 20, 'z')), {}));
  EXPECT_EQ(TempTree::read(path), std::string(3u << 20, 'z'));
  EXPECT_EQ(names_in(tree.root()), std::vector<std::string>{"tarn"});
}

TEST(ReplaceFileOnEveryHost, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  TempTree tree;
  const std::string path = tree.file("keep", "precious");
  tree.dir("adir");
  tree.file("adir/inside", "x");

  // The new file is written whole but cannot take the place of a folder.
  dos::ReplaceResult done = dos::replace_file(tree.path("adir"), bytes("x"), {});
  EXPECT_FALSE(done);
  EXPECT_TRUE(done.at_rename);
  EXPECT_NE(done.error, 0);
  EXPECT_EQ(TempTree::read(tree.path("adir/inside")), "x");

  // No folder to write in.
  done = dos::replace_file(tree.path("nothere/keep"), bytes("x"), {});
  EXPECT_EQ(done.error, ENOENT);

  EXPECT_EQ(TempTree::read(path), "precious");
  EXPECT_EQ(names_in(tree.root()), (std::vector<std::string>{"adir", "keep"}));
}

// A save that ends at once at one of its steps, as a killed program ends: no
// destructor runs and no handle is closed by the program itself.
void save_ending_at(const std::string& path, dos::ReplaceStep step) {
  static dos::ReplaceStep end_at;
  end_at = step;
  dos::replace_file(path, bytes(std::string(1 << 20, 'n')), {}, [](dos::ReplaceStep at) {
    if (at == end_at) std::_Exit(3);
  });
  std::_Exit(0);
}

// GoogleTest's death-test child runs the test again from its start (on
// Windows as a new process of this program), so the folder the parent made is
// handed down in the environment, which the child inherits.
constexpr const char* kKillFolder = "TARN_REPLACE_KILL_FOLDER";

void set_kill_folder(const char* value) {
#ifdef _WIN32
  _putenv_s(kKillFolder, value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv(kKillFolder);
  } else {
    setenv(kKillFolder, value, 1);
  }
#endif
}

TEST(ReplaceFileOnEveryHost, AKillAtAnyStepLeavesTheOldFileAndTheNextSaveCleansUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::optional<TempTree> made;
  std::string root;
  if (const char* given = std::getenv(kKillFolder); given != nullptr && *given != '\0') {
    root = given;
  } else {
    made.emplace();
    root = made->root();
    set_kill_folder(root.c_str());
  }
  for (const dos::ReplaceStep step :
       {dos::ReplaceStep::kCreated, dos::ReplaceStep::kWritten, dos::ReplaceStep::kNamed}) {
    SCOPED_TRACE(static_cast<int>(step));
    const std::string dir =
        root + dos_test::kSeparator + "step" + std::to_string(static_cast<int>(step));
    std::filesystem::create_directories(std::filesystem::u8path(dir));
    const std::string path = dir + dos_test::kSeparator + "tarn";
    write(path, "old contents");
    write(dir + dos_test::kSeparator + "tarn.bak", "unrelated");
    write(dir + dos_test::kSeparator + ".tarn.notours", "unrelated");
    const std::vector<std::string> before = names_in(dir);
    EXPECT_EXIT(save_ending_at(path, step), testing::ExitedWithCode(3), "");
    EXPECT_EQ(TempTree::read(path), "old contents");
    const std::vector<std::string> after = names_in(dir);
    if (step != dos::ReplaceStep::kNamed && nothing_left_while_written(dir)) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(after.size(), before.size() + 1);
    }

    EXPECT_TRUE(dos::replace_file(path, bytes("new contents"), {}));
    EXPECT_EQ(TempTree::read(path), "new contents");
    EXPECT_EQ(names_in(dir), before);
  }
  if (made) set_kill_folder(nullptr);
}

TEST(ReplaceFileOnEveryHost, ARelativeNameIsAFileOfTheWorkingDirectory) {
  TempTree tree;
  tree.file("tarn", "old");
  tree.file("tarnnew", "new");
  dos_test::CwdGuard guard;
  std::filesystem::current_path(std::filesystem::u8path(tree.root()));
  EXPECT_TRUE(dos::replace_file("tarn", bytes("newer"), {}));
  EXPECT_EQ(TempTree::read(tree.path("tarn")), "newer");
  EXPECT_EQ(dos::remove_file("tarn"), 0);
  EXPECT_EQ(dos::rename_no_replace("tarnnew", "tarn"), 0);
  EXPECT_EQ(names_in(tree.root()), std::vector<std::string>{"tarn"});
}

TEST(ReplaceFileOnEveryHost, RenameWithoutReplacingRefusesAnExistingName) {
  TempTree tree;
  const std::string from = tree.file("tarnnew", "new");
  const std::string to = tree.file("tarn", "old");
  EXPECT_EQ(dos::rename_no_replace(from, to), EEXIST);
  EXPECT_EQ(TempTree::read(to), "old");
  EXPECT_EQ(TempTree::read(from), "new");
  EXPECT_EQ(dos::remove_file(to), 0);
  EXPECT_EQ(dos::rename_no_replace(from, to), 0);
  EXPECT_EQ(TempTree::read(to), "new");
  EXPECT_EQ(names_in(tree.root()), std::vector<std::string>{"tarn"});
  EXPECT_EQ(dos::remove_file(from), ENOENT);
}

}  // namespace
