// The walker: its orders against a plain read through find-first, a chain
// deeper than PATH_MAX, directories swapped during the walk, and deletion and
// attribute changes relative to the open directory.
#include "dos/walker.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "dos/find.h"
#ifndef _WIN32
#include "dos/posix/host_attributes.h"
#endif
#include "temp_tree.h"

namespace {

using Paths = std::vector<std::string>;

class Walk : public ::testing::Test {
 protected:
  void SetUp() override { dos::init_drives({{'D', tree_.root(), ""}}, "/"); }
  void TearDown() override { dos::init_drives(); }

  dos::Walker open_walk(const std::string& host = "") {
    int error = 0;
    std::optional<dos::Walker> walk =
        dos::Walker::open(host.empty() ? tree_.root() : host, "D:\\", error);
    EXPECT_TRUE(walk.has_value()) << error;
    return std::move(*walk);
  }

  // The walk's directory "d", opened again through the walk, and its entries.
  static void open_d(dos::Walker& walk, dos::OpenDir& dir,
                     std::map<std::string, dos::DirEntry>& by_name) {
    walk.read_all("*.*", 0x3F);
    size_t d = 0;
    for (size_t i = 0; i < walk.dirs().size(); ++i) {
      if (walk.dirs()[i].name == "d") d = i;
    }
    ASSERT_NE(d, 0u);
    EXPECT_EQ(walk.dos_path(d), "D:\\d");
    ASSERT_EQ(walk.open_dir(d, dir), 0);
    std::vector<dos::DirEntry> entries;
    ASSERT_EQ(dir.read("*.*", 0x3F, entries), 0);
    for (const dos::DirEntry& e : entries) by_name[e.name] = e;
  }

  // The subdirectories of a DOS directory as find-first returns them: no
  // links, no "." or "..".
  static Paths subdirs(const std::string& dos_dir) {
    Paths found;
    dos::FileSearch search;
    const std::string prefix = dos_dir.back() == '\\' ? dos_dir : dos_dir + "\\";
    for (bool more = search.first(prefix + "*.*", 0x3F); more; more = search.next()) {
      const dos::FoundEntry& e = search.entry();
      if ((e.attrib & 0x10) == 0 || e.is_link || e.name == "." || e.name == "..") continue;
      found.push_back(prefix + e.name);
    }
    return found;
  }

  dos_test::TempTree tree_;
};

TEST_F(Walk, OrdersAreThoseOfAPlainReadThroughFindFirst) {
  for (const char* dir : {"a/a1/a11", "a/a2", "b/b1", "b/b2/b21/b211", "c", ".hid/h1"}) {
    tree_.dir(dir);
  }
  tree_.file("a/a1/f.txt", "12345");
#ifndef _WIN32  // links to directories are made on POSIX only
  symlink(tree_.path("a").c_str(), tree_.path("b/link_to_a").c_str());
  symlink("/", tree_.path("c/to_root").c_str());
#endif

  dos::Walker walk = open_walk();
  walk.read_all("*.*", 0x3F);

  // Breadth-first: a queue, each directory's subdirectories appended as found.
  Paths want_bfs{"D:\\"};
  for (size_t at = 0; at < want_bfs.size(); ++at) {
    for (const std::string& sub : subdirs(want_bfs[at])) want_bfs.push_back(sub);
  }
  Paths got_bfs;
  for (const size_t index : walk.breadth_first()) got_bfs.push_back(walk.dos_path(index));
  EXPECT_EQ(got_bfs, want_bfs);

  // Depth-first as a read in one thread appends: children together, then
  // into each in turn.
  Paths want_dfs{"D:\\"};
  std::vector<size_t> pending{0};
  while (!pending.empty()) {
    const size_t at = pending.back();
    pending.pop_back();
    const size_t first = want_dfs.size();
    for (const std::string& sub : subdirs(want_dfs[at])) want_dfs.push_back(sub);
    for (size_t p = want_dfs.size(); p-- > first;) pending.push_back(p);
  }
  std::vector<size_t> parent_at;
  Paths got_dfs;
  for (const size_t index : walk.depth_first(&parent_at)) got_dfs.push_back(walk.dos_path(index));
  EXPECT_EQ(got_dfs, want_dfs);
  for (size_t p = 1; p < got_dfs.size(); ++p) {
    EXPECT_EQ(got_dfs[p].rfind(got_dfs[parent_at[p]], 0), 0u) << got_dfs[p];
  }
}

#ifdef _WIN32
// 12 levels of 100-character names: about 1,200 characters of path, past
// MAX_PATH and within what wine's Unix side takes in one call.
constexpr int kLevels = 12;
constexpr size_t kNameLength = 100;

// Each level made by a long path, which the calls take past MAX_PATH.
void make_chain(const std::string& root, const std::string& long_name) {
  std::wstring path = L"\\\\?\\" + std::filesystem::path(root).wstring();
  for (int level = 0; level < kLevels; ++level) {
    HANDLE file = CreateFileW((path + L"\\f.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "xyz", 3, &written, nullptr));
    CloseHandle(file);
    path += L"\\" + std::filesystem::path(long_name).wstring();
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
  }
}
#else
// 40 levels of 200-character names: about 8,000 characters of path.
constexpr int kLevels = 40;
constexpr size_t kNameLength = 200;

// Each level made relative to the one above, as no path of that length opens.
void make_chain(const std::string& root, const std::string& long_name) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < kLevels; ++level) {
    ASSERT_EQ(mkdirat(fd, long_name.c_str(), 0755), 0);
    const int file = openat(fd, "f.dat", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(write(file, "xyz", 3), 3);
    close(file);
    const int next = openat(fd, long_name.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
  }
  close(fd);
}
#endif

TEST_F(Walk, ReadsAChainDeeperThanPathMax) {
  const std::string long_name(kNameLength, 'n');
  make_chain(tree_.root(), long_name);
  if (HasFatalFailure()) return;
  dos::Walker walk = open_walk();
  std::mutex mutex;
  uint64_t bytes = 0;
  walk.read_all("*.*", 0x3F,
                [&](size_t, const dos::WalkDir&, const dos::OpenDir&,
                    std::vector<dos::DirEntry>& entries, const dos::WalkPart&) {
                  const std::lock_guard lock(mutex);
                  for (const dos::DirEntry& e : entries) bytes += e.size;
                });
  ASSERT_EQ(walk.dirs().size(), static_cast<size_t>(kLevels + 1));
  EXPECT_EQ(bytes, 3u * kLevels);
  const size_t deepest = walk.breadth_first().back();
  EXPECT_EQ(walk.depth(deepest), static_cast<size_t>(kLevels));
  EXPECT_GT(walk.dos_path(deepest).size(), static_cast<size_t>(PATH_MAX));

  // Opened again down the chain of descriptors; its entries read from there.
  dos::OpenDir dir;
  ASSERT_EQ(walk.open_dir(deepest, dir), 0);
  std::vector<dos::DirEntry> entries;
  ASSERT_EQ(dir.read("*.*", 0x3F, entries), 0);
  EXPECT_TRUE(entries.empty());  // the deepest level holds nothing

  // The start itself may be deeper than PATH_MAX.
  std::string deep = tree_.root();
  for (int level = 0; level < kLevels - 1; ++level) deep += dos_test::kSeparator + long_name;
  dos::Walker from_deep = open_walk(deep);
  from_deep.read_all("*.*", 0x3F);
  EXPECT_EQ(from_deep.dirs().size(), 2u);
}

TEST_F(Walk, ALargeDirectoryComesInPartsAndItsLastOnceWhenReadWhole) {
  constexpr size_t kFiles = 1300;
  tree_.dir("big/sub");
  for (size_t i = 0; i < kFiles; ++i) tree_.file("big/f" + std::to_string(i), "ab");
  dos::Walker walk = open_walk();
  std::mutex mutex;
  std::map<size_t, std::vector<std::pair<size_t, size_t>>> parts;  // (before, size) by index
  std::map<size_t, size_t> lasts;
  uint64_t bytes = 0;
  walk.read_all("*.*", 0x3F,
                [&](size_t index, const dos::WalkDir& dir, const dos::OpenDir&,
                    std::vector<dos::DirEntry>& entries, const dos::WalkPart& part) {
                  const std::lock_guard lock(mutex);
                  EXPECT_EQ(dir.read, part.last);
                  parts[index].emplace_back(part.entries_before, entries.size());
                  if (part.last) ++lasts[index];
                  for (const dos::DirEntry& e : entries) bytes += e.size;
                });
  EXPECT_EQ(bytes, 2 * kFiles);
  size_t big = 0;
  for (size_t index = 0; index < walk.dir_count(); ++index) {
    if (walk.dir(index).name == "big") big = index;
    EXPECT_EQ(lasts[index], 1u) << index;
    // Each part starts where the ones before it ended.
    size_t seen = 0;
    for (const auto& [before, size] : parts[index]) {
      EXPECT_EQ(before, seen);
      seen += size;
    }
  }
  ASSERT_NE(big, 0u);
  const auto& [before, size] = parts[big].back();
  EXPECT_EQ(before + size, kFiles + 1);
#ifndef _WIN32  // the Windows listing comes whole
  EXPECT_GT(parts[big].size(), 1u);
#endif
  // Its subdirectory, found in whichever part, is walked.
  EXPECT_EQ(walk.children(big).size(), 1u);
}

TEST_F(Walk, AStopFromAnotherThreadEndsTheReadAfterTheReadsUnderWay) {
  for (int i = 0; i < 30; ++i) tree_.dir("d" + std::to_string(i) + "/s");
  for (const unsigned threads : {1u, 3u}) {
    SCOPED_TRACE(threads);
    dos::Walker walk = open_walk();
    std::atomic<bool> stop{false};
    std::atomic<size_t> visited{0};
    dos::WalkOptions options;
    options.threads = threads;
    options.stop = &stop;
    // The first directory read asks for the stop; each other thread may
    // finish the one directory it has under way.
    walk.read_all(
        "*.*", 0x3F,
        [&](size_t, const dos::WalkDir&, const dos::OpenDir&, std::vector<dos::DirEntry>&,
            const dos::WalkPart&) {
          ++visited;
          stop = true;
        },
        options);
    EXPECT_LE(visited.load(), threads);
    size_t read = 0;
    for (const dos::WalkDir& dir : walk.dirs()) {
      if (dir.read) {
        ++read;
      } else {
        EXPECT_EQ(dir.error, ECANCELED) << dir.name;
      }
    }
    EXPECT_EQ(read, visited.load());
    EXPECT_GT(walk.dirs().size(), read);  // the root's subdirectories are listed, not read
  }
}

TEST_F(Walk, NeverFollowsADirectorySwappedDuringTheWalk) {
  tree_.dir("outside");
  tree_.file("outside/secret.txt", "do not visit");
  tree_.dir("start/victim/inner");
  tree_.dir("start/moved/inner");
  tree_.dir("start/renamed_away");

  struct Case {
    const char* what;
    std::function<void()> swap;
    std::vector<int> errors;
  };
  const std::string victim = tree_.path("start/victim");
  const Case cases[] = {
#ifndef _WIN32  // links are made on POSIX only
      {"a link to a directory outside",
       [&] {
         rename(victim.c_str(), tree_.path("start/renamed_away/v").c_str());
         symlink(tree_.path("outside").c_str(), victim.c_str());
       },
       {ELOOP, ENOTDIR}},
#endif
      {"another directory moved in",
       [&] {
         rename(victim.c_str(), tree_.path("start/renamed_away/v").c_str());
         rename(tree_.path("start/moved").c_str(), victim.c_str());
       },
       {ESTALE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.dir("start/victim/inner");
    dos::Walker walk = open_walk(tree_.path("start"));
    dos::WalkOptions options;
    options.threads = 1;
    options.before_open = [&](const dos::WalkDir& dir) {
      if (dir.name == "victim") c.swap();
    };
    std::vector<std::string> seen;
    walk.read_all(
        "*.*", 0x3F,
        [&](size_t, const dos::WalkDir&, const dos::OpenDir&, std::vector<dos::DirEntry>& entries,
            const dos::WalkPart&) {
          for (const dos::DirEntry& e : entries) seen.push_back(e.name);
        },
        options);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "secret.txt"), 0);
    bool found_victim = false;
    for (size_t index = 0; index < walk.dir_count(); ++index) {
      const dos::WalkDir dir = walk.dir(index);
      if (dir.name != "victim") continue;
      found_victim = true;
      EXPECT_FALSE(dir.read);
      EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), dir.error), c.errors.end())
          << dir.error;
      EXPECT_TRUE(walk.children(index).empty());
    }
    EXPECT_TRUE(found_victim);
    // Put the tree back for the next case.
    std::filesystem::remove_all(tree_.path("start"));
    tree_.dir("start/moved/inner");
    tree_.dir("start/renamed_away");
  }
}

#ifdef _WIN32
TEST_F(Walk, DeletesAndChangesAttributesRelativeToTheOpenDirectory) {
  tree_.dir("d/sub");
  tree_.file("d/plain.bak", "x");
  const std::string locked = tree_.file("d/locked.bak", "y");
  SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string other = tree_.file("d/other.bak", "z");

  dos::Walker walk = open_walk();
  dos::OpenDir dir;
  std::map<std::string, dos::DirEntry> by_name;
  ASSERT_NO_FATAL_FAILURE(open_d(walk, dir, by_name));
  ASSERT_EQ(by_name.size(), 4u);
  EXPECT_EQ(by_name["sub"].type, dos::EntryType::kDirectory);
  EXPECT_EQ(by_name["locked.bak"].attrib & 0x01, 0x01);
  EXPECT_EQ(by_name["plain.bak"].size, 1u);

  // Attributes are the file system's own, set on the entry by its directory.
  EXPECT_EQ(dir.set_attributes("other.bak", dos::kAttrHidden | dos::kAttrArchive), 0);
  EXPECT_EQ(GetFileAttributesA(other.c_str()) & 0x27, 0x22u);
  EXPECT_EQ(dir.set_attributes("locked.bak", 0), 0);
  EXPECT_EQ(GetFileAttributesA(locked.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);

  const std::pair<std::string, int> removals[] = {
      {"plain.bak", 0},          {"locked.bak", 0},        {"sub", EISDIR}, {"gone.bak", ENOENT},
      {"..\\other.bak", EINVAL}, {"../other.bak", EINVAL}, {"..", EINVAL},  {"other.bak:x", EINVAL},
  };
  for (const auto& [name, error] : removals) EXPECT_EQ(dir.remove(name), error) << name;
  EXPECT_TRUE(std::filesystem::is_directory(tree_.path("d/sub")));
  EXPECT_FALSE(std::filesystem::exists(tree_.path("d/plain.bak")));
  EXPECT_FALSE(std::filesystem::exists(tree_.path("d/locked.bak")));
  EXPECT_EQ(dos_test::TempTree::read(other), "z");
}
#else
TEST_F(Walk, DeletesAndChangesAttributesRelativeToTheOpenDirectory) {
  tree_.dir("d/sub");
  tree_.file("d/plain.bak", "x");
  const std::string locked = tree_.file("d/locked.bak", "y");
  chmod(locked.c_str(), 0444);
  const std::string target = tree_.file("elsewhere.txt", "keep me");
  chmod(target.c_str(), 0444);
  symlink(target.c_str(), tree_.path("d/link.bak").c_str());

  dos::Walker walk = open_walk();
  dos::OpenDir dir;
  std::map<std::string, dos::DirEntry> by_name;
  ASSERT_NO_FATAL_FAILURE(open_d(walk, dir, by_name));
  ASSERT_EQ(by_name.size(), 4u);
  EXPECT_EQ(by_name["plain.bak"].type, dos::EntryType::kRegular);
  EXPECT_FALSE(by_name["plain.bak"].is_link);
  EXPECT_EQ(by_name["link.bak"].type, dos::EntryType::kRegular);
  EXPECT_TRUE(by_name["link.bak"].is_link);
  EXPECT_EQ(by_name["link.bak"].size, target.size());  // its own length, not the target's
  EXPECT_EQ(by_name["link.bak"].attrib & 0x01, 0x01);  // the target's attributes
  EXPECT_EQ(by_name["sub"].type, dos::EntryType::kDirectory);
  EXPECT_EQ(by_name["locked.bak"].attrib & 0x01, 0x01);

  // A link has no attributes of its own: its target elsewhere is never changed.
  EXPECT_EQ(dir.set_attributes("link.bak", 0), ELOOP);
  EXPECT_EQ(dos_test::TempTree::mode(target), 0444u);
  // Attribute 0 gives the owner write permission back.
  EXPECT_EQ(dir.set_attributes("locked.bak", 0), 0);
  EXPECT_EQ(dos_test::TempTree::mode(locked) & S_IWUSR, static_cast<mode_t>(S_IWUSR));

  const std::pair<std::string, int> removals[] = {
      {"plain.bak", 0}, {"link.bak", 0},      {"locked.bak", 0},
      {"sub", EISDIR},  {"gone.bak", ENOENT}, {"../elsewhere.txt", EINVAL},
      {"..", EINVAL},
  };
  for (const auto& [name, error] : removals) EXPECT_EQ(dir.remove(name), error) << name;
  EXPECT_EQ(dos_test::TempTree::read(target), "keep me");  // the link went, not its target
  EXPECT_TRUE(std::filesystem::is_directory(tree_.path("d/sub")));
  EXPECT_FALSE(std::filesystem::exists(tree_.path("d/plain.bak")));
}

// user.DOSATTRIB is POSIX's store of the bits Windows keeps itself.
TEST_F(Walk, StoredAttributesReadTheSameEitherWay) {
  const std::string marked = tree_.file("marked.txt", "m");
  if (setxattr(marked.c_str(), "user.DOSATTRIB", "0x6", 3, 0) != 0) {
    GTEST_SKIP() << "no user attributes on this file system";
  }
  symlink(marked.c_str(), tree_.path("to_marked").c_str());
  for (const dos::XattrRead how : {dos::XattrRead::kAutomatic, dos::XattrRead::kThroughProc}) {
    dos::set_xattr_read(how);
    dos::OpenDir dir(open(tree_.root().c_str(), O_RDONLY | O_DIRECTORY));
    std::vector<dos::DirEntry> entries;
    ASSERT_EQ(dir.read("*.*", 0x3F, entries), 0);
    ASSERT_EQ(entries.size(), 2u);
    for (const dos::DirEntry& e : entries) {
      EXPECT_EQ(e.attrib, 0x06) << e.name << " read " << static_cast<int>(how);
    }
  }
  dos::set_xattr_read(dos::XattrRead::kAutomatic);
}
#endif

}  // namespace
