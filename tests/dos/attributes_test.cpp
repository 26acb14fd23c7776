/*
 * Checks how DOS file attributes are read, set and used as a search filter, on real files in a
 * temporary directory mapped as drive D:. On Windows the bits are the file system's own. Elsewhere
 * they are put together from the file's type, name and write permission, and a stored text
 * attribute, where there is one, decides hidden, system and archive. The tests change the host and
 * read through the DOS calls, or set through those calls and look at the host.
 */
#include "dos/attributes.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/dir_entries.h"
#include "dos/drives.h"
#include "dos/find.h"
#include "temp_tree.h"

namespace {

// The framework builds a new fixture object for each test, so no test sees another's files. D: is
// the only letter mapped here, which lets Q: stand for a drive that is not there.
class Attributes : public ::testing::Test {
 protected:
  void SetUp() override { dos::init_drives({{'D', tree_.root(), ""}}, "/"); }
  dos_test::TempTree tree_;
};

TEST(DosAttribText, ParsesOnlyTheHexTextForm) {
  using std::string_view_literals::operator""sv;
  // The sv suffix keeps the literal's full length, so the NULs in "0x20\0" and in the binary form
  // reach the parser; a plain C string would end at the first one. Extra digits are accepted and
  // the low byte counts: 0x2026 gives 0x26.
  const std::pair<std::string_view, std::optional<uint8_t>> cases[] = {
      {"0x22"sv, 0x22},         {"0X2"sv, 0x02},
      {"0x20\0"sv, 0x20},       {"0x2026"sv, 0x26},
      {"22"sv, std::nullopt},   {"0x"sv, std::nullopt},
      {"0x2g"sv, std::nullopt}, {"\x03\x00\x04\x00"sv, std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(dos::parse_dosattrib(text), expected) << text;
  }
}

#ifdef _WIN32
// The bits a host may add of its own accord: wine keeps archive on every
// file, where Windows clears it when asked.
uint8_t without_archive(uint32_t attr) {
  return static_cast<uint8_t>(attr & ~dos::kAttrArchive);
}

// Read-only, hidden, system and archive are the file system's own bits there.
TEST_F(Attributes, AreTheFileSystemsOwnBits) {
  const std::string path = tree_.file("data.txt");
  tree_.dir("folder");
  const uint8_t combinations[] = {
      dos::kAttrReadOnly | dos::kAttrArchive,
      dos::kAttrHidden | dos::kAttrSystem,
      dos::kAttrHidden | dos::kAttrReadOnly,
      0,
  };
  for (const uint8_t attr : combinations) {
    ASSERT_TRUE(dos::set_attributes("d:\\DATA.TXT", attr)) << int(attr);
    // A failed read becomes 0xFF, which matches none of the combinations.
    const uint8_t got = dos::get_attributes("d:\\data.txt").value_or(0xFF);
    EXPECT_EQ(without_archive(got), without_archive(attr)) << int(attr);
    EXPECT_EQ(got & attr, attr) << int(attr);
    // The mask 0x27 keeps read-only, hidden, system and archive (1 + 2 + 4 + 0x20), so other host
    // flags, such as the one for a normal file, do not disturb the comparison.
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & 0x27, got) << int(attr);
  }
  EXPECT_EQ(dos::get_attributes("d:\\folder").value_or(0) & dos::kAttrDirectory,
            dos::kAttrDirectory);

  // find-first filters on them: the hidden system file needs both in the mask
  ASSERT_TRUE(dos::set_attributes("d:\\data.txt", dos::kAttrHidden | dos::kAttrSystem));
  dos::FileSearch search;
  EXPECT_FALSE(search.first("d:\\data.txt", 0));
  EXPECT_FALSE(search.first("d:\\data.txt", dos::kAttrHidden));
  EXPECT_TRUE(search.first("d:\\data.txt", dos::kAttrHidden | dos::kAttrSystem));
  EXPECT_EQ(without_archive(search.entry().attrib), dos::kAttrHidden | dos::kAttrSystem);

  EXPECT_FALSE(dos::set_attributes("d:\\missing.txt", 0));
  EXPECT_FALSE(dos::set_attributes("q:\\data.txt", 0));
  EXPECT_EQ(dos::get_attributes("d:\\missing"), std::nullopt);
}
#else
constexpr const char* kDosAttrib = "user.DOSATTRIB";

// True when the temporary directory's file system keeps user attributes.
bool user_xattrs_supported(const std::string& path) {
  return setxattr(path.c_str(), "user.dostest", "1", 1, 0) == 0 &&
         removexattr(path.c_str(), "user.dostest") == 0;
}

// Reads the host's value without the DOS calls, so the tests see exactly what was stored. The
// returned size sets the string's length, as the value need not end in a NUL. A missing attribute
// gives nullopt, and so does a value over 64 bytes, for which getxattr fails.
std::optional<std::string> stored_dosattrib(const std::string& path) {
  char value[64];
  const ssize_t size = getxattr(path.c_str(), kDosAttrib, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

TEST_F(Attributes, ComeFromTheHostsFacts) {
  tree_.file("plain.txt");
  tree_.file(".hidden");
  chmod(tree_.file("locked.txt").c_str(), 0444);
  tree_.dir("folder");
  chmod(tree_.dir("lockeddir").c_str(), 0555);
  // Opening a pipe for reading normally waits for a writer, so a lookup that did so would hang
  // here.
  ASSERT_EQ(mkfifo(tree_.path("pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink("folder", tree_.path("dirlink").c_str()), 0);
  ASSERT_EQ(symlink("plain.txt", tree_.path("filelink").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", tree_.path("dangling").c_str()), 0);
  // symlink does not look at its target, so loop_a can name loop_b before that exists.
  ASSERT_EQ(symlink("loop_b", tree_.path("loop_a").c_str()), 0);
  ASSERT_EQ(symlink("loop_a", tree_.path("loop_b").c_str()), 0);
  ASSERT_EQ(symlink("self", tree_.path("self").c_str()), 0);

  const std::pair<const char*, uint8_t> expected[] = {
      {"plain.txt", dos::kAttrArchive},
      {".hidden", dos::kAttrArchive | dos::kAttrHidden},
      {"locked.txt", dos::kAttrArchive | dos::kAttrReadOnly},
      {"folder", dos::kAttrDirectory},
      {"lockeddir", dos::kAttrDirectory | dos::kAttrReadOnly},
      {"pipe", dos::kAttrSystem},
      {"dirlink", dos::kAttrDirectory},  // a link counts as what it points to
      {"filelink", dos::kAttrArchive},
      // A link whose target cannot be reached is an ordinary file of its own.
      {"dangling", dos::kAttrArchive},
      {"loop_a", dos::kAttrArchive},
      {"self", dos::kAttrArchive},
  };
  for (const auto& [name, attr] : expected) {
    EXPECT_EQ(dos::get_attributes(std::string("d:\\") + name), attr) << name;
  }
  EXPECT_EQ(dos::get_attributes("d:\\missing"), std::nullopt);
}

TEST_F(Attributes, DosAttribDecidesHiddenSystemAndArchive) {
  if (!user_xattrs_supported(tree_.root())) GTEST_SKIP() << "no user xattrs here";
  const std::string plain = tree_.file("plain.txt");
  const std::string locked = tree_.file("locked.txt");
  chmod(locked.c_str(), 0444);
  const std::string binary = tree_.file("binary.txt");
  const std::string dot = tree_.file(".dotfile");

  // The size decides whether a NUL is stored: 3 leaves it out of "0x6", 4 puts it into the next
  // value. 0x6 is hidden (2) plus system (4); it lacks 0x20, so the archive bit an ordinary file
  // has by default goes away.
  ASSERT_EQ(setxattr(plain.c_str(), kDosAttrib, "0x6", 3, 0), 0);
  ASSERT_EQ(setxattr(locked.c_str(), kDosAttrib, "0x0\0", 4, 0), 0);
  ASSERT_EQ(setxattr(binary.c_str(), kDosAttrib, "\x03\x00\x04\x00", 4, 0), 0);
  ASSERT_EQ(setxattr(dot.c_str(), kDosAttrib, "0x20", 4, 0), 0);

  EXPECT_EQ(dos::get_attributes("d:\\plain.txt"), dos::kAttrHidden | dos::kAttrSystem);
  // read-only stays the host's permission, whatever the attribute says
  EXPECT_EQ(dos::get_attributes("d:\\locked.txt"), dos::kAttrReadOnly);
  // a form other than the text one is not ours to read
  EXPECT_EQ(dos::get_attributes("d:\\binary.txt"), dos::kAttrArchive);
  // The leading dot alone would mean hidden, but the stored 0x20 lacks that bit and outranks the
  // name.
  EXPECT_EQ(dos::get_attributes("d:\\.dotfile"), dos::kAttrArchive);

  // find-first filters on the stored bits: the hidden system file needs both in the mask
  dos::FileSearch search;
  EXPECT_FALSE(search.first("d:\\plain.txt", dos::kAttrHidden));
  EXPECT_TRUE(search.first("d:\\plain.txt", dos::kAttrHidden | dos::kAttrSystem));
  EXPECT_TRUE(search.first("d:\\.dotfile", 0));
}

TEST_F(Attributes, ReadOnlyIsTheOwnersWritePermission) {
  const std::string path = tree_.file("data.txt");
  chmod(path.c_str(), 0664);
  ASSERT_TRUE(dos::set_attributes("d:\\DATA.TXT", dos::kAttrReadOnly | dos::kAttrArchive));
  // Just the owner's write bit, 0200, is taken away, so 0664 becomes 0464 and the group keeps its
  // own.
  EXPECT_EQ(dos_test::TempTree::mode(path), 0464u);
  EXPECT_EQ(dos::get_attributes("d:\\data.txt"), dos::kAttrReadOnly | dos::kAttrArchive);
  // 0 gives the owner write permission back and leaves the rest alone
  ASSERT_TRUE(dos::set_attributes("d:\\data.txt", 0));
  EXPECT_EQ(dos_test::TempTree::mode(path), 0664u);

  EXPECT_FALSE(dos::set_attributes("d:\\missing.txt", 0));
  EXPECT_FALSE(dos::set_attributes("q:\\data.txt", 0));
}

TEST_F(Attributes, SettingStoresDosAttribOnlyWhenNeeded) {
  if (!user_xattrs_supported(tree_.root())) GTEST_SKIP() << "no user xattrs here";
  const std::string path = tree_.file("data.txt");
  // the host's own bits need no stored attribute
  ASSERT_TRUE(dos::set_attributes("d:\\data.txt", dos::kAttrArchive));
  // An ordinary file counts as archive with nothing stored, so a value would add nothing.
  EXPECT_EQ(stored_dosattrib(path), std::nullopt);

  ASSERT_TRUE(dos::set_attributes("d:\\data.txt", dos::kAttrHidden | dos::kAttrReadOnly));
  // Hidden is 2 and read-only 1. The text carries the read-only bit as well, though a later read
  // takes that bit from the permission.
  EXPECT_EQ(stored_dosattrib(path), "0x3");
  EXPECT_EQ(dos::get_attributes("d:\\data.txt"), dos::kAttrHidden | dos::kAttrReadOnly);

  // clearing everything from a read-only file rewrites the attribute too
  ASSERT_TRUE(dos::set_attributes("d:\\data.txt", 0));
  // Zero has to be written out: with no value the archive bit would come back by default, and the
  // old 0x3 would keep the file hidden.
  EXPECT_EQ(stored_dosattrib(path), "0x0");
  EXPECT_EQ(dos::get_attributes("d:\\data.txt"), 0);
  EXPECT_EQ(dos_test::TempTree::mode(path) & S_IWUSR, static_cast<mode_t>(S_IWUSR));
}

// The names a read of the start directory gives for `mask`, whole and in
// parts of one entry, which must agree.
std::vector<std::string> names_read(const std::string& dir, uint8_t mask,
                                    const dos::ReadOptions& options) {
  // One open directory serves both reads, so the second must begin again at the first entry
  // although the first read went through them all.
  const dos::HostDir fd = dos::open_host_directory(dir);
  std::vector<dos::DirEntry> whole;
  EXPECT_EQ(dos::read_dir_entries(fd, "*.*", mask, whole, options), 0);
  std::vector<std::string> names, in_parts;
  for (const dos::DirEntry& e : whole) names.push_back(e.name);
  int lasts = 0;
  const dos::ReadOptions again{.with_dates = options.with_dates, .attributes = options.attributes};
  EXPECT_EQ(
      dos::read_dir_entries_in_parts(fd, "*.*", mask, again, 1,
                                     [&](std::vector<dos::DirEntry>& part, bool last, int error) {
                                       // With a part size of 1 a part holds one entry or none, and
                                       // exactly one call has to be marked as the last.
                                       EXPECT_LE(part.size(), 1u);
                                       EXPECT_EQ(error, 0);
                                       lasts += last ? 1 : 0;
                                       for (const dos::DirEntry& e : part) {
                                         in_parts.push_back(e.name);
                                       }
                                     }),
      0);
  dos::close_dir(fd);
  EXPECT_EQ(lasts, 1);
  // Compared before sorting, so the two reads must agree on the order too. The host promises no
  // directory order, hence the sort for callers that compare with a written list.
  EXPECT_EQ(in_parts, names);
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Attributes, AReadThatUsesNoBitsStillReadsThoseTheMaskDecidesBy) {
  if (!user_xattrs_supported(tree_.root())) GTEST_SKIP() << "no user xattrs here";
  tree_.file("plain.txt");
  const std::string hidden = tree_.file("hidden.txt");
  const std::string system = tree_.file("system.txt");
  ASSERT_EQ(setxattr(hidden.c_str(), kDosAttrib, "0x22", 4, 0), 0);
  // Longer than the reader's buffer on the stack: read at its size.
  const std::string long_form = "0x" + std::string(100, '0') + "24";
  // The text has 2 + 100 + 2 = 104 characters, and its low byte is 0x24: system plus archive.
  ASSERT_EQ(setxattr(system.c_str(), kDosAttrib, long_form.data(), long_form.size(), 0), 0);

  using Names = std::vector<std::string>;
  // With attributes off the caller does without the bits, yet the mask still needs them to leave
  // out hidden and system files, so both settings must give the same names.
  for (const bool attributes : {true, false}) {
    SCOPED_TRACE(attributes);
    const dos::ReadOptions options{.with_dates = false, .attributes = attributes};
    EXPECT_EQ(names_read(tree_.root(), dos::kAttrDirectory, options), Names{"plain.txt"});
    EXPECT_EQ(names_read(tree_.root(), dos::kAttrDirectory | dos::kAttrHidden, options),
              (Names{"hidden.txt", "plain.txt"}));
    EXPECT_EQ(names_read(tree_.root(), dos::kAttrEveryEntry, options),
              (Names{"hidden.txt", "plain.txt", "system.txt"}));
  }
  EXPECT_EQ(dos::get_attributes("d:\\system.txt"), dos::kAttrSystem | dos::kAttrArchive);
}
#endif

}  // namespace
