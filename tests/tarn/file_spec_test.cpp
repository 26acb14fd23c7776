/*
 * Checks how a typed file specification becomes a full drive path, is split into its parts, has
 * its stars widened to question marks, and is compared with another pattern. The normalize_spec
 * tests need real directories, which FileSpecTest creates and maps to drives C: and D:; the other
 * tests work on strings alone. normalize_spec rewrites its argument in place and returns whether
 * it succeeded, split_spec and expand_stars update a FileSpec, and compare_patterns updates the
 * relation handed to it.
 */
#include "tarn/file_spec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos/drives.h"
#include "tarn/patterns.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;

// Drive C: is a temporary directory holding Util\Sub, Util\ReadMe.txt and
// Work; drive D: is another, empty one. The current directory is C:\Util.
class FileSpecTest : public testing::Test {
 protected:
  // The process id and the test name keep the trees of tests running side by side apart. mappings_
  // has to be filled before cd, which hands it to init_drives.
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("tarn_spec_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "c" / "Util" / "Sub");
    fs::create_directories(root_ / "c" / "Work");
    fs::create_directories(root_ / "d");
    std::ofstream(root_ / "c" / "Util" / "ReadMe.txt") << "x";
    mappings_ = {{'C', (root_ / "c").string(), ""}, {'D', (root_ / "d").string(), ""}};
    cd("Util");
  }
  // The drives are set up anew before the tree is deleted, so the mapping to it does not outlive
  // the directories.
  void TearDown() override {
    dos::init_drives();
    fs::remove_all(root_);
  }
  // Takes a directory relative to drive C:, and an empty string for its root. The whole mapping is
  // set again, since init_drives takes it together with the current directory.
  void cd(const std::string& dir) {
    dos::init_drives(mappings_, (root_ / "c" / dir).lexically_normal().string());
  }

  fs::path root_;
  std::vector<dos::DriveMapping> mappings_;
};

TEST_F(FileSpecTest, NormalizeFromASubdirectory) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", "c:\\util\\????????.???"},
      {"c:", "c:\\util\\????????.???"},
      {"\\", "c:\\????????.???"},
      {"..", "c:\\????????.???"},
      {"..\\..", "c:\\????????.???"},
      {"\\..", "c:\\????????.???"},
      {"..\\work\\*.c", "c:\\work\\*.c"},
      {"\\..\\work\\*.c", "c:\\work\\*.c"},
      {"sub", "c:\\util\\sub\\????????.???"},
      {"sub\\", "c:\\util\\sub\\????????.???"},
      {"c:sub", "c:\\util\\sub\\????????.???"},
      {"c:\\util\\sub", "c:\\util\\sub\\????????.???"},
      {"C:\\UTIL\\SUB", "c:\\util\\sub\\????????.???"},  // lower-cased, found ignoring case
      {"sub/x.c", "c:\\util\\sub\\x.c"},                 // "/" as a separator
      {"sub\\..\\readme.txt", "c:\\util\\readme.txt"},
      {"readme.txt", "c:\\util\\readme.txt"},  // an existing file
      {"nothere", "c:\\util\\nothere"},        // a name that does not exist
      {"*.c", "c:\\util\\*.c"},
      {"sub*", "c:\\util\\sub*"},  // a wildcard is never looked up
      {"d:", "d:\\????????.???"},
      {"d:x.c", "d:\\x.c"},
      {"a..b", "c:\\util\\a..b"},  // two dots inside a name change nothing
  };
  for (const auto& c : cases) {
    std::string path = c.text;
    EXPECT_TRUE(normalize_spec(path)) << c.text;
    EXPECT_EQ(path, c.expected) << "text: \"" << c.text << "\"";
  }
}

TEST_F(FileSpecTest, NormalizeAtTheRoot) {
  cd("");
  for (const char* text : {"", "c:", "\\", ".."}) {
    std::string path = text;
    ASSERT_TRUE(normalize_spec(path));
    EXPECT_EQ(path, "c:\\????????.???") << text;
  }
  std::string path = "util";
  ASSERT_TRUE(normalize_spec(path));
  EXPECT_EQ(path, "c:\\util\\????????.???");
}

TEST_F(FileSpecTest, NormalizeFailsOnAMissingDriveAndKeepsTheText) {
  for (const char* text : {"q:*.*", "q:", "1:x"}) {
    std::string path = text;
    EXPECT_FALSE(normalize_spec(path)) << text;
    // A failed call leaves the text exactly as typed, not partly rewritten.
    EXPECT_EQ(path, text);
  }
}

// The name is cut to eight characters and the extension to four with its dot, counted in
// characters and not bytes: "cafés-long" gives "cafés-lo", which is nine bytes. A dot in a
// directory name starts no extension, and dir_path is the drive and the directory joined.
TEST(SplitSpec, Parts) {
  const struct {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
    const char* dir_path;
  } cases[] = {
      {"c:\\util\\*.c", "c:", "\\util\\", "*", ".c", "c:\\util\\"},
      {"c:\\????????.???", "c:", "\\", "????????", ".???", "c:\\"},
      {"c:\\a.b\\readme", "c:", "\\a.b\\", "readme", "", "c:\\a.b\\"},
      {"c:\\abcdefghi.text", "c:", "\\", "abcdefgh", ".tex", "c:\\"},
      {"c:\\x\\caf\xC3\xA9s-long.t", "c:", "\\x\\", "caf\xC3\xA9s-lo", ".t", "c:\\x\\"},
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    FileSpec spec;
    spec.path = c.path;
    split_spec(spec);
    EXPECT_EQ(spec.drive, c.drive) << c.path;
    EXPECT_EQ(spec.dir, c.dir) << c.path;
    EXPECT_EQ(spec.name, c.name) << c.path;
    EXPECT_EQ(spec.ext, c.ext) << c.path;
    EXPECT_EQ(spec.dir_path, c.dir_path) << c.path;
  }
}

// A star fills the rest of its field with question marks, to eight characters for the name and
// four, dot included, for the extension. Whatever follows the star is dropped: "a*b" becomes "a"
// and seven question marks.
TEST(ExpandStars, NameAndExtension) {
  const struct {
    const char* name;
    const char* ext;
    const char* name_out;
    const char* ext_out;
  } cases[] = {
      {"*", ".c", "????????", ".c"}, {"a*b", ".c", "a???????", ".c"},
      {"x", ".c*", "x", ".c??"},     {"ab*", ".*", "ab??????", ".???"},
      {"abc", "", "abc", ""},        {"abcdefg*", ".ab*", "abcdefg?", ".ab?"},
  };
  for (const auto& c : cases) {
    FileSpec spec;
    spec.path = "c:\\keep";
    spec.name = c.name;
    spec.ext = c.ext;
    expand_stars(spec);
    EXPECT_EQ(spec.name, c.name_out) << c.name;
    EXPECT_EQ(spec.ext, c.ext_out) << c.ext;
    // Only the split parts are widened; the full path keeps what it held.
    EXPECT_EQ(spec.path, "c:\\keep");
  }
}

TEST(ComparePatterns, MatchAndRelation) {
  using R = PatternRelation;
  const struct {
    const char* first;
    const char* second;
    int width;
    R before;
    bool match;
    R after;
  } cases[] = {
      {"????????", "abc", 8, R::None, true, R::FirstCoversSecond},
      {".???", ".c", 4, R::None, true, R::FirstCoversSecond},
      {"abc", "abc", 8, R::None, true, R::None},
      {".c", ".c", 4, R::None, true, R::None},
      {"abd", "abc", 8, R::None, false, R::None},
      {"ab", "ab??????", 8, R::None, true, R::SecondCoversFirst},
      {"abc", "ab", 8, R::None, false, R::None},               // the second ended first
      {"ab", "abc", 8, R::None, false, R::None},               // the first ended, second not "?"
      {"a?c", "ab?", 8, R::None, true, R::FirstCoversSecond},  // first relation decides
      {"a?", "abc", 8, R::None, false, R::FirstCoversSecond},  // "?" is one character
      // Carried over from the name comparison of the pair: *.c against cat.*
      {".c", ".???", 4, R::FirstCoversSecond, true, R::SecondCoversFirst},
      {".c??", ".c", 4, R::SecondCoversFirst, true, R::SecondCoversFirst},
      {"abcdefghX", "abcdefghY", 8, R::None, true, R::None},  // only 8 positions count
  };
  for (const auto& c : cases) {
    R relation = c.before;
    EXPECT_EQ(compare_patterns(c.first, c.second, c.width, relation), c.match)
        << c.first << " vs " << c.second;
    // The relation counts only after a match, so the last column of the rows that do not match is
    // not checked.
    if (c.match) {
      EXPECT_EQ(relation, c.after) << c.first << " vs " << c.second;
    }
  }
}

}  // namespace
}  // namespace tarn
