/*
 * Checks that DOS paths and drive numbers turn into host paths and back. Text such as
 * "d=/home/me|LABEL" is parsed into mappings, init_drives takes those mappings with a working
 * directory and picks the current drive, and later calls resolve paths against the result. That
 * drive table is shared by the whole process, so each test that needs drives sets it up again
 * first. The working directory and the environment are shared too, and the last part checks how
 * variables are read from the latter.
 */
#include "dos/drives.h"

#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/environment.h"
#include "temp_tree.h"

namespace {

// Drives are numbered from zero at A:, so C: is 2 and Q: is 16.
constexpr int kDriveC = 2;
constexpr int kDriveD = 3;
constexpr int kDriveE = 4;
constexpr int kDriveQ = 16;  // mapped by no test, and a drive no host here has

#ifdef _WIN32
TEST(DriveMap, ParsesLettersRootsAndLabels) {
  // Ten entries go in and four come out, in the order written. X has a relative root, one entry is
  // blank, Q has no "=", 1 is no letter, G has an empty root and H's root names no host drive.
  const std::vector<dos::DriveMapping> parsed = dos::parse_drive_map(
      "d=c:\\home\\me;E=C:/media/usb/|WORK.DAT; F=\\\\srv\\data\\ ;X=relative;;Q;1=C:\\x;"
      "G=;H=/abs;C=C:\\");
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[0].letter, 'D');
  EXPECT_EQ(parsed[0].host_root, "C:\\home\\me");
  EXPECT_EQ(parsed[1].letter, 'E');
  EXPECT_EQ(parsed[1].host_root, "C:\\media\\usb");
  EXPECT_EQ(parsed[1].label, "WORK.DAT");
  // The leading double backslash of a network root is kept; only the trailing one and the blanks
  // around the entry go.
  EXPECT_EQ(parsed[2].host_root, "\\\\srv\\data");
  EXPECT_EQ(parsed[3].letter, 'C');
  EXPECT_EQ(parsed[3].host_root, "C:");  // a drive's root is kept without its backslash
}

TEST(Drives, TheSystemsDrivesAndTheWorkingDirectory) {
  dos_test::TempTree tree;
  tree.dir("outer/inner/deep/er");
  // The working directory lies inside both roots. E:'s is the longer one, so E: becomes current
  // and what follows its root, deep\er, is its directory.
  dos::init_drives({{'D', tree.path("outer"), ""}, {'E', tree.path("outer/inner"), ""}},
                   tree.path("outer/inner/deep/er"));
  EXPECT_EQ(dos::current_drive(), kDriveE);
  EXPECT_EQ(dos::current_directory(kDriveE), "deep\\er");
  EXPECT_EQ(dos::current_directory(kDriveD), "");
  ASSERT_NE(dos::drive_mapping(kDriveC), nullptr);  // the system's own C:
  EXPECT_EQ(dos::drive_mapping(kDriveC)->host_root, "C:");
  // The backslash dropped from the stored root comes back here, since a bare "C:" means that
  // drive's current directory on Windows, not its root.
  EXPECT_EQ(dos::host_path("c:\\"), "C:\\");

  // Roots compare as the file system compares names: ignoring case.
  std::string upper = tree.path("OUTER");
  dos::init_drives({{'D', tree.path("outer"), ""}}, upper + "\\inner");
  EXPECT_EQ(dos::current_drive(), kDriveD);
  EXPECT_EQ(dos::current_directory(kDriveD), "inner");

  // From the process: the drive holding the working directory is current.
  dos_test::CwdGuard guard;
  std::filesystem::current_path(tree.path("outer/inner"));
  // init_drives() without arguments reads this variable, so it must be set before the call. It is
  // emptied right after, so that later tests do not inherit the mapping.
  _putenv_s("DOSDRIVES", ("d=" + tree.path("outer") + "|DATA").c_str());
  ASSERT_TRUE(dos::init_drives());
  _putenv_s("DOSDRIVES", "");
  EXPECT_EQ(dos::current_drive(), kDriveD);
  EXPECT_EQ(dos::current_directory(kDriveD), "inner");
  EXPECT_EQ(dos::drive_mapping(kDriveD)->label, "DATA");
  EXPECT_EQ(dos::dos_path_of(tree.path("outer/inner/x")), "D:\\inner\\x");
}
#else
TEST(DriveMap, ParsesLettersRootsAndLabels) {
  // The doubled slashes of F collapse to single ones. X, the blank entry, Q, 1 and G are dropped,
  // which leaves D, E, F and C.
  const std::vector<dos::DriveMapping> parsed = dos::parse_drive_map(
      "d=/home/me;E=/media/usb/|WORK.DAT; F=//srv//data ;X=relative;;Q;1=/x;G=;C=/");
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[0].letter, 'D');
  EXPECT_EQ(parsed[0].host_root, "/home/me");
  EXPECT_EQ(parsed[0].label, "");
  EXPECT_EQ(parsed[1].letter, 'E');
  EXPECT_EQ(parsed[1].host_root, "/media/usb");
  EXPECT_EQ(parsed[1].label, "WORK.DAT");
  EXPECT_EQ(parsed[2].host_root, "/srv/data");
  EXPECT_EQ(parsed[3].letter, 'C');
  // Roots are stored without a trailing slash, so "/" shrinks to empty text. That is a valid root,
  // unlike the empty one written for G, which drops the entry.
  EXPECT_EQ(parsed[3].host_root, "");
  EXPECT_TRUE(dos::parse_drive_map("").empty());
}

TEST(Drives, CurrentDriveHoldsTheWorkingDirectoryByLongestRoot) {
  dos_test::TempTree tree;
  tree.dir("outer/inner/deep/er");
  dos::init_drives({{'D', tree.path("outer"), ""}, {'E', tree.path("outer/inner"), ""}},
                   tree.path("outer/inner/deep/er"));
  EXPECT_EQ(dos::current_drive(), kDriveE);
  EXPECT_EQ(dos::current_directory(kDriveE), "deep\\er");
  EXPECT_EQ(dos::current_directory(kDriveD), "");  // other drives start at their root
  EXPECT_EQ(dos::current_directory(kDriveC), "");
  // The list given above names no C:, yet C: exists and stands for the host's "/".
  ASSERT_NE(dos::drive_mapping(kDriveC), nullptr);
  EXPECT_EQ(dos::drive_mapping(kDriveC)->host_root, "");
  // Number 25 is Z:, which is not mapped. Its directory is nullopt, to be told apart from the
  // empty text that means a drive's root.
  EXPECT_FALSE(dos::drive_exists(25));
  EXPECT_EQ(dos::current_directory(25), std::nullopt);

  // a sibling whose name merely begins like a root is not inside it
  dos::init_drives({{'D', tree.path("out"), ""}}, tree.path("outer"));
  EXPECT_EQ(dos::current_drive(), kDriveC);
  // C:'s root is "/", so its current directory is the whole host path less the first slash, with
  // backslashes between the parts.
  std::string below_root = tree.path("outer").substr(1);
  for (char& c : below_root) c = c == '/' ? '\\' : c;
  EXPECT_EQ(dos::current_directory(kDriveC), below_root);

  // roots and working directories given with trailing slashes
  dos::init_drives({{'d', tree.path("outer/"), ""}}, tree.path("outer/inner/"));
  // The lower-case letter of the mapping is accepted here just as in parsed text.
  EXPECT_EQ(dos::current_drive(), kDriveD);
  EXPECT_EQ(dos::current_directory(kDriveD), "inner");
  EXPECT_EQ(dos::drive_mapping(kDriveD)->host_root, tree.path("outer"));
  EXPECT_EQ(dos::host_path("d:\\inner"), tree.path("outer/inner"));

  // C: mapped away and the working directory outside every drive: C: at its root
  dos::init_drives({{'C', tree.path("outer/inner"), ""}}, "/usr");
  EXPECT_EQ(dos::current_drive(), kDriveC);
  EXPECT_EQ(dos::current_directory(kDriveC), "");
}

// The process reports its working directory with links resolved, as real/sub, while the mapping
// names the root as alias. Comparing the two as plain text would miss D: and choose C:, so the
// root's link has to be followed before the match.
TEST(Drives, InitFromTheEnvironmentFindsTheDriveBehindALink) {
  dos_test::TempTree tree;
  tree.dir("real/sub");
  ASSERT_EQ(symlink(tree.path("real").c_str(), tree.path("alias").c_str()), 0);
  dos_test::CwdGuard guard;
  ASSERT_EQ(chdir(tree.path("real/sub").c_str()), 0);
  setenv("DOSDRIVES", ("d=" + tree.path("alias") + "|DATA").c_str(), 1);
  dos::init_drives();
  unsetenv("DOSDRIVES");
  EXPECT_EQ(dos::current_drive(), kDriveD);
  EXPECT_EQ(dos::current_directory(kDriveD), "sub");
  EXPECT_EQ(dos::drive_mapping(kDriveD)->label, "DATA");
}
#endif

// D: is the whole tree and E: a directory inside it, so host paths below "other" belong to both.
// D: starts as the current drive with Src as its directory. SetUp runs before each test, so a
// drive or directory changed by one test does not reach the next.
class DrivePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.dir("Src");
    tree_.file("Src/Makefile", "all:");
    tree_.file("twin");
#ifndef _WIN32  // names that differ by case alone are one name there
    tree_.file("TWIN");
#endif
    tree_.dir("other/sub");
    dos::init_drives({{'D', tree_.root(), ""}, {'E', tree_.path("other"), ""}}, tree_.path("Src"));
  }
  // Members are destroyed in reverse order, so the guard ends while the tree still exists. Keep
  // them in this order.
  dos_test::TempTree tree_;
  dos_test::CwdGuard cwd_guard_;
};

TEST_F(DrivePaths, LookUpEachComponentIgnoringCase) {
  const std::string r = tree_.root();
  // Expected paths are written with "/" and turned into the host's separator in the loop below.
  const std::pair<const char*, std::string> cases[] = {
      {"d:\\src\\makefile", r + "/Src/Makefile"},
      {"D:/SRC/MAKEFILE", r + "/Src/Makefile"},
      {"makefile", r + "/Src/Makefile"},  // relative to D:'s current directory
      {"d:makefile", r + "/Src/Makefile"},
      {"\\src\\..\\src\\.\\makefile", r + "/Src/Makefile"},
      {"d:\\..\\..\\src", r + "/Src"},  // ".." at the root stays there
      {"d:", r + "/Src"},
      {"\\", r},
#ifndef _WIN32
      {"d:\\twin", r + "/twin"},  // the exact name wins over a case twin
      {"d:\\TWIN", r + "/TWIN"},
#endif
      {"d:\\src\\nothere\\x.c", r + "/Src/nothere/x.c"},  // missing parts kept as written
      {"e:\\SUB", tree_.path("other/sub")},
  };
  for (const auto& [dos_path, host] : cases) {
    std::string native = host;
    for (char& c : native) c = c == '/' ? dos_test::kSeparator : c;
    EXPECT_EQ(dos::host_path(dos_path), native) << dos_path;
  }
#ifndef _WIN32
  // Neither file is spelled "Twin", so there is no exact match, and which of the two is taken is
  // left open.
  const std::optional<std::string> either = dos::host_path("d:\\Twin");
  EXPECT_TRUE(either == r + "/twin" || either == r + "/TWIN");
#endif
  EXPECT_EQ(dos::host_path("q:\\x"), std::nullopt);
  EXPECT_EQ(dos::host_path("1:\\x"), std::nullopt);

  // The ".." cancels "nothere" before it matters that no such directory exists, where a host
  // lookup would fail at the first part.
  const std::optional<dos::ResolvedPath> missing = dos::resolve_path("d:\\nothere\\..\\src");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->found);  // the missing part was taken back by ".."
  // A missing file still resolves to a path, with found false; nullopt is kept for paths without a
  // usable drive.
  EXPECT_FALSE(dos::resolve_path("d:\\nothere")->found);
  EXPECT_TRUE(dos::resolve_path("d:\\")->at_root);
}

TEST_F(DrivePaths, ChangeDirectoryFollowsTheProcessOnlyOnTheCurrentDrive) {
  // Puts the process where D:'s directory already is, so that the later checks show whether it
  // moved.
  std::filesystem::current_path(tree_.path("Src"));
  // E: is not the current drive, so only its remembered directory changes and the process stays in
  // Src.
  EXPECT_TRUE(dos::change_directory("e:\\SUB"));
  EXPECT_EQ(dos::current_directory(kDriveE), "sub");  // the host's spelling
  EXPECT_EQ(dos_test::cwd(), tree_.path("Src"));

  // Without a letter the path means the current drive, D:, and this time the process moves along.
  EXPECT_TRUE(dos::change_directory("\\other\\sub"));
  EXPECT_EQ(dos::current_directory(kDriveD), "other\\sub");
  EXPECT_EQ(dos_test::cwd(), tree_.path("other/sub"));
  EXPECT_TRUE(dos::change_directory(".."));
  EXPECT_EQ(dos::current_directory(kDriveD), "other");

  // failures change nothing
  EXPECT_FALSE(dos::change_directory("nothere"));
  // The makefile exists but is no directory, so this fails as the missing name does.
  EXPECT_FALSE(dos::change_directory("d:\\src\\makefile"));
  EXPECT_FALSE(dos::change_directory("q:\\"));
  EXPECT_FALSE(dos::change_directory(""));
  EXPECT_EQ(dos::current_directory(kDriveD), "other");
  EXPECT_EQ(dos_test::cwd(), tree_.path("other"));

  // selecting a drive takes the process to that drive's current directory
  EXPECT_TRUE(dos::set_current_drive(kDriveE));
  EXPECT_EQ(dos::current_drive(), kDriveE);
  EXPECT_EQ(dos_test::cwd(), tree_.path("other/sub"));
  EXPECT_EQ(dos::host_path("x"), tree_.path("other/sub/x"));
  EXPECT_FALSE(dos::set_current_drive(kDriveQ));
  EXPECT_EQ(dos::current_drive(), kDriveE);
}

TEST_F(DrivePaths, HostPathsGoBackToTheirDrive) {
  const std::string r = tree_.root();
  EXPECT_EQ(dos::dos_path_of(tree_.path("Src/Makefile")), "D:\\Src\\Makefile");
  EXPECT_EQ(dos::dos_path_of(r), "D:\\");
  EXPECT_EQ(dos::dos_path_of(tree_.path("other/sub")), "E:\\sub");  // the longer root wins
#ifndef _WIN32  // C: is the host root "/" on POSIX alone
  EXPECT_EQ(dos::dos_path_of("/usr/lib"), "C:\\usr\\lib");
#endif
  // A relative host path gives nullopt; it is not completed from the working directory.
  EXPECT_EQ(dos::dos_path_of("relative/x"), std::nullopt);
}

#ifdef _WIN32
// The process's environment block itself: the C runtime there cannot set a
// variable to the empty text.
void set_variable(const char* name, const std::string& utf8) {
  // Going through u8path turns the UTF-8 text into UTF-16, so letters beyond ASCII arrive whole
  // whatever the code page.
  SetEnvironmentVariableW(std::filesystem::u8path(name).wstring().c_str(),
                          std::filesystem::u8path(utf8).wstring().c_str());
}
void unset_variable(const char* name) {
  // A null value removes the variable, while an empty string would leave it set.
  SetEnvironmentVariableW(std::filesystem::u8path(name).wstring().c_str(), nullptr);
}
#else
void set_variable(const char* name, const std::string& value) {
  setenv(name, value.c_str(), 1);
}
void unset_variable(const char* name) {
  unsetenv(name);
}
#endif

TEST(Environment, TellsUnsetFromEmpty) {
  // The literal is split because "e" is a hex digit: written together, \x9Fe would be read as one
  // longer escape.
  const std::string utf8 =
      "C:\\Gr\xC3\xBC\xC3\x9F"
      "e";  // a path's letters beyond ASCII
  set_variable("DOSTEST_SET", "value");
  set_variable("DOSTEST_EMPTY", "");
  set_variable("DOSTEST_UTF8", utf8);
  // Removed explicitly, in case the test run inherited a variable of this name.
  unset_variable("DOSTEST_UNSET");
  EXPECT_EQ(dos::get_environment("DOSTEST_SET"), "value");
  EXPECT_EQ(dos::get_environment("DOSTEST_EMPTY"), "");
  EXPECT_EQ(dos::get_environment("DOSTEST_UTF8"), utf8);
  EXPECT_EQ(dos::get_environment("DOSTEST_UNSET"), std::nullopt);
  // "=" separates name from value in the environment, so no variable can have this name.
  EXPECT_EQ(dos::get_environment("A=B"), std::nullopt);
  unset_variable("DOSTEST_SET");
  unset_variable("DOSTEST_EMPTY");
  unset_variable("DOSTEST_UTF8");
}

}  // namespace
