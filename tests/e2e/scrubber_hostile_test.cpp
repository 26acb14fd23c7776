// scrubber over a hostile tree: links to directories outside the drive and
// back up it, unreadable and unwritable folders, names with blanks, line
// feeds, Latin-1 bytes and terminal sequences, case twins, look-alike
// extensions, read-only and hidden files, a fifo and a socket named like
// backups, empty files of every kind. The files deleted must be exactly those
// an independent find expression selects for the same rules, and nothing
// else may change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/scrubber_expected.h"
#include "tests/harness/temp_drive.h"

namespace {

using namespace scrubber_expected;
namespace fs = std::filesystem;

// What must not change about an entry that stays: its type, mode, size,
// modification time and contents (or link target). A directory's own time
// changes when entries in it are deleted, so only its mode counts.
std::string record_of(const fs::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return "gone";
  std::ostringstream out;
  out << std::oct << st.st_mode << std::dec;
  if (S_ISDIR(st.st_mode)) return out.str();
  out << " " << st.st_size << " " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
  if (S_ISLNK(st.st_mode)) {
    out << " -> " << fs::read_symlink(path).string();
  } else if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    out << " " << in.rdbuf();
  }
  return out.str();
}

std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> out;
  out[root] = record_of(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    out[entry.path().string()] = record_of(entry.path());
  }
  return out;
}

// The hostile tree: `top` holds the drive and, beside it, a folder outside
// the drive full of backup files that links lead to.
void build_tree(harness::TempDrive& top) {
  ASSERT_TRUE(top.write_file("outside/OUT.BAK", "outside"));
  ASSERT_TRUE(top.write_file("outside/empty", ""));
  ASSERT_TRUE(top.write_file("outside/ro.bak", "read-only target", {{}, 0444}));
  const auto d = [](const std::string& rel) { return "drive/" + rel; };
  ASSERT_TRUE(top.make_symlink(d("LINKDIR"), top.host_path("outside")));
  ASSERT_TRUE(top.make_symlink(d("UP"), ".."));
  ASSERT_TRUE(top.make_symlink(d("SELF"), "."));
  ASSERT_TRUE(top.make_symlink(d("sub/UP2"), "../.."));
  ASSERT_TRUE(top.write_file(d("locked/L.BAK"), "locked"));
  ASSERT_TRUE(top.write_file(d("locked/empty"), ""));
  ASSERT_TRUE(top.write_file(d("frozen/F.BAK"), "frozen"));
  ASSERT_TRUE(top.write_file(d("frozen/keep.txt"), "frozen"));
  const std::vector<std::pair<std::string, std::string>> files = {
      {"with space.bak", "s"},    {"new\nline.bak", "n"},     {"latin\xe9.bak", "l"},
      {"\x1b[2J.bak", "e"},       {"twin.bak", "t"},          {"TWIN.BAK", "T"},
      {"Twin.Bak", "T2"},         {"notes.bakery", "keep"},   {"archive.bak.gz", "keep"},
      {"Report.Final.bak", "r"},  {".hidden.bak", "h"},       {"ends.with.dot.", "keep"},
      {"keep.txt", "keep"},       {"x.tmp", "tmp"},           {"sub/deeper/Y.TMP", "tmp"},
      {"sub/e.tmp", ""},          {"empty.txt", ""},          {"EMPTY", ""},
      {".emptyhidden", ""},       {"empty.bak", ""},          {"sub/deeper/deepest/d.BAK", "d"},
      {"sub/deeper/keep.c", "c"}, {"sub/deeper/empty.c", ""}, {"sub/x.bak", "x"},
  };
  for (const auto& [name, content] : files) ASSERT_TRUE(top.write_file(d(name), content));
  ASSERT_TRUE(top.write_file(d("ro.bak"), "read-only", {{}, 0444}));
  ASSERT_TRUE(top.write_file(d("roempty"), "", {{}, 0444}));
  ASSERT_TRUE(top.write_file(d(".rohidden.BAK"), "read-only hidden", {{}, 0400}));
  // Links to files: chosen by their own name, only the link goes.
  ASSERT_TRUE(top.make_symlink(d("tolink.bak"), "keep.txt"));
  ASSERT_TRUE(top.make_symlink(d("outlink.bak"), top.host_path("outside/OUT.BAK")));
  ASSERT_TRUE(top.make_symlink(d("emptylink"), "empty.txt"));
  ASSERT_TRUE(top.make_symlink(d("rolink.bak"), top.host_path("outside/ro.bak")));
  // A link that points nowhere is a file of its own: chosen by its name.
  ASSERT_TRUE(top.make_symlink(d("dangling.bak"), "nowhere"));
  // Passed over: links to directories, a fifo, a socket.
  ASSERT_TRUE(top.make_symlink(d("dirlink.bak"), "sub"));
  ASSERT_EQ(mkfifo(top.host_path(d("PIPE.BAK")).c_str(), 0644), 0);
  ASSERT_EQ(mknod(top.host_path(d("sock.bak")).c_str(), S_IFSOCK | 0644, 0), 0);
  ASSERT_EQ(chmod(top.host_path(d("locked")).c_str(), 0), 0);
  ASSERT_EQ(chmod(top.host_path(d("frozen")).c_str(), 0555), 0);
}

// The files find selects for the rules, run as the same user as scrubber:
// regular files, links to them and links whose target cannot be reached
// (find's -xtype l), by a listed extension (the name ends in
// "." and the extension, any case) or, unless /Z, by being an empty regular
// file. Read-only ones (their target's permission for a link) stay without
// /R, and the host refuses deletions in the unwritable folder.
std::set<std::string> find_selection(const std::string& drive_root,
                                     const std::vector<std::string>& extensions, bool keep_empty,
                                     bool delete_read_only) {
  // find in the C locale, for the test process's own locale to stay as it is.
  std::string command = "LC_ALL=C ";
  for (const std::string& word : runner_command("/usr/bin/find")) command += "'" + word + "' ";
  command += "'" + drive_root +
             "' -xdev \\( -type f -o -type l \\( -xtype f -o -xtype l \\) \\) \\( -false";
  for (const std::string& ext : extensions) command += " -o -iname '*." + ext + "'";
  if (!keep_empty) command += " -o -type f -empty";
  command += " \\) -print0 2>/dev/null";
  std::set<std::string> selected;
  for (const std::string& path : paths_printed(command)) {
    struct stat target {};
    const bool read_only = stat(path.c_str(), &target) == 0 && !(target.st_mode & S_IWUSR);
    if (read_only && !delete_read_only) continue;
    if (fs::path(path).parent_path() == fs::path(drive_root) / "frozen") continue;
    selected.insert(path);
  }
  return selected;
}

TEST(ScrubberHostile, DeletesExactlyWhatFindSelectsAndChangesNothingElse) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> extensions;
    bool keep_empty;
    bool delete_read_only;
  } cases[] = {
      {{"d:", "/n"}, {"bak"}, false, false},
      {{"d:", "/n", "/r"}, {"bak"}, false, true},
      {{"/z", "tmp", "d:", "/n", "/b", "/r"}, {"tmp"}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    harness::TempDrive top;
    build_tree(top);
    const std::string root = top.host_path("drive");
    hand_over(top.path());
    const std::map<std::string, std::string> before = snapshot(top.path());
    const std::set<std::string> expected =
        find_selection(root, c.extensions, c.keep_empty, c.delete_read_only);
    ASSERT_GE(expected.size(), 3u);

    auto s = start_scrubber(c.args, {{"DOSDRIVES", "D=" + root}}, "", root);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->wait_exit(harness::Millis(20000)).describe(), "exit 0") << s->dump();

    const std::map<std::string, std::string> after = snapshot(top.path());
    std::set<std::string> deleted;
    for (const auto& [path, record] : before) {
      if (!after.count(path)) deleted.insert(path);
    }
    EXPECT_EQ(deleted, expected);
    for (const auto& [path, record] : after) {
      ASSERT_TRUE(before.count(path)) << "new entry " << path;
      EXPECT_EQ(record, before.at(path)) << path;
    }
    EXPECT_TRUE(s->screen().contains("Finished")) << s->dump();
    // The files counter (row 12, columns 68-71) counts what went.
    std::string counter;
    for (int col = 67; col <= 70; ++col) {
      if (s->cell(11, col).text != " ") counter += s->cell(11, col).text;
    }
    EXPECT_EQ(counter, std::to_string(deleted.size())) << s->dump();
  }
}

}  // namespace
