/*
 * Runs DOS-style directory searches over a small tree and compares the names, attributes, sizes
 * and identities they report. A search starts with first(), which takes a pattern and an attribute
 * mask; while it or next() returns true, entry() holds the current find. Hosts list directories in
 * no fixed order, so lists are sorted before comparison except where the order itself is under
 * test. The drive table decides what counts as a root, and with it where labels and dot entries
 * appear.
 */
#include "dos/find.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "temp_tree.h"

namespace {

using Names = std::vector<std::string>;

// D: is the tree's root and has a label; E: is the Sub directory inside it and has none. One host
// directory can thus be searched both as a subdirectory of D: and as a root of its own.
class FindFirst : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.file("plain.txt", "hello");
    tree_.file(".hidden");
    tree_.dir("Sub");
    tree_.file("Sub/inner.c", "int x;");
    tree_.file("Sub/inner.h");
#ifdef _WIN32
    // The file system's own bits; a dot does not hide a name there.
    SetFileAttributesA(tree_.file("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(tree_.path(".hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    dos::init_drives({{'D', tree_.root(), "WORK.DAT"}, { 'E', tree_.path("Sub"), "" }}, "");
#else
    chmod(tree_.file("locked.txt").c_str(), 0444);
    // The fifo is the entry that needs the system bit, and the link below, whose relative text
    // leads to Sub, is the one that should behave as a directory.
    mkfifo(tree_.path("pipe").c_str(), 0644);
    symlink("Sub", tree_.path("link").c_str());
    dos::init_drives({{'D', tree_.root(), "WORK.DAT"}, {'E', tree_.path("Sub"), ""}}, "/");
#endif
  }

  // Every name a search finds, in the order found.
  static Names found(const std::string& pattern, uint8_t mask) {
    Names names;
    dos::FileSearch search;
    for (bool more = search.first(pattern, mask); more; more = search.next()) {
      names.push_back(search.entry().name);
    }
    return names;
  }
  // Takes its list by value, so the caller's order is kept. Sorting goes by bytes: "." comes
  // before capitals and capitals before small letters, the order in which the expected lists are
  // written.
  static Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  dos_test::TempTree tree_;
};

TEST_F(FindFirst, MaskAdmitsHiddenSystemAndDirectoriesOnlyByTheirBits) {
#ifdef _WIN32
  // No fifos or links made there: the system bit and links are POSIX cases.
  const std::pair<uint8_t, Names> cases[] = {
      {0x00, {"locked.txt", "plain.txt"}},
      {0x01 | 0x20, {"locked.txt", "plain.txt"}},
      {0x02, {".hidden", "locked.txt", "plain.txt"}},
      {0x04, {"locked.txt", "plain.txt"}},
      {0x10, {"Sub", "locked.txt", "plain.txt"}},
      {0xF7, {".hidden", "Sub", "locked.txt", "plain.txt"}},
      {0x08, {"WORK.DAT"}},
      {0x3F, {".hidden", "Sub", "WORK.DAT", "locked.txt", "plain.txt"}},
  };
#else
  // Bits 0x01 and 0x20 add nothing, as read-only and ordinary files are found anyway. 0x02 adds
  // .hidden, 0x04 the pipe, 0x10 Sub and the link. 0x08 alone gives just the label, but within
  // 0x3F the label joins the rest. 0xF7 is every bit except 0x08.
  const std::pair<uint8_t, Names> cases[] = {
      {0x00, {"locked.txt", "plain.txt"}},
      {0x01 | 0x20, {"locked.txt", "plain.txt"}},
      {0x02, {".hidden", "locked.txt", "plain.txt"}},
      {0x04, {"locked.txt", "pipe", "plain.txt"}},
      {0x10, {"Sub", "link", "locked.txt", "plain.txt"}},
      {0xF7, {".hidden", "Sub", "link", "locked.txt", "pipe", "plain.txt"}},
      {0x08, {"WORK.DAT"}},
      {0x3F, {".hidden", "Sub", "WORK.DAT", "link", "locked.txt", "pipe", "plain.txt"}},
  };
#endif
  for (const auto& [mask, names] : cases) {
    EXPECT_EQ(sorted(found("d:\\*.*", mask)), names) << "mask " << int(mask);
  }
}

TEST_F(FindFirst, ReportsAttributesSizesAndTheLabelEntry) {
  dos::FileSearch search;
  ASSERT_TRUE(search.first("d:\\plain.txt", 0));
  EXPECT_EQ(search.entry().attrib, dos::kAttrArchive);
  // The five bytes of "hello".
  EXPECT_EQ(search.entry().size, 5u);
  ASSERT_TRUE(search.first("d:\\LOCKED.TXT", 0));
  EXPECT_EQ(search.entry().name, "locked.txt");  // the host's spelling
  EXPECT_EQ(search.entry().attrib, dos::kAttrArchive | dos::kAttrReadOnly);
  // Without the directory bit in the mask this search would find nothing.
  ASSERT_TRUE(search.first("d:\\sub", dos::kAttrDirectory));
  EXPECT_EQ(search.entry().attrib, dos::kAttrDirectory);
  EXPECT_EQ(search.entry().size, 0u);
  EXPECT_FALSE(search.entry().is_link);
#ifndef _WIN32  // links are made on POSIX only
  ASSERT_TRUE(search.first("d:\\link", dos::kAttrDirectory));
  // The attributes are those of the directory the link leads to; only is_link tells the two apart.
  EXPECT_EQ(search.entry().attrib, dos::kAttrDirectory);
  EXPECT_TRUE(search.entry().is_link);
#endif
  ASSERT_TRUE(search.first("d:\\*.*", dos::kAttrLabel));
  EXPECT_EQ(search.entry().attrib, dos::kAttrLabel);
  EXPECT_EQ(search.entry().size, 0u);
  // A mask of the label bit alone yields that single entry, though the pattern fits the files as
  // well.
  EXPECT_FALSE(search.next());
  EXPECT_EQ(search.entry().name, "");  // past the end: an empty entry, no fault

  // sizes beyond 4 GiB are ordinary (a sparse file costs no disk)
  const std::string big = tree_.file("big.img");
  // 5 << 30 is 5368709120. Kept in 32 bits it would come out as 1073741824, so this fails if the
  // size is narrowed anywhere on the way.
  std::filesystem::resize_file(big, 5ULL << 30);
  ASSERT_TRUE(search.first("d:\\big.img", 0));
  EXPECT_EQ(search.entry().size, 5ull << 30);
}

// Names are UTF-8 inside the suite whatever the host's own form (bytes on
// POSIX, UTF-16 on Windows), found by pattern and by name alike.
TEST_F(FindFirst, NamesAreUtf8OnEveryHost) {
  // Split after the escape because "b" is a hex digit and would be taken into \x9C; the "e" in the
  // next name is set apart for the same reason.
  const std::string dir =
      "\xC3\x9C"
      "ber";  // "Über"
  const std::string name =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE6\x97\xA5\xE6\x9C\xAC.txt";  // "Grüße 日本.txt"
  tree_.dir(dir);
  tree_.file(dir + "/" + name, "abc");
  EXPECT_EQ(found("d:\\" + dir + "\\*.txt", 0), Names{name});
  dos::FileSearch search;
  ASSERT_TRUE(search.first("d:\\" + dir + "\\" + name, 0));
  EXPECT_EQ(search.entry().name, name);
  EXPECT_EQ(search.entry().size, 3u);
  // Path lookup has to agree with the search on the same names, or a found entry could not be
  // opened by its path.
  EXPECT_EQ(dos::host_path("d:\\" + dir + "\\" + name), tree_.path(dir + "/" + name));
}

// Sums over a tree count a file of several names once: every name shows the
// count and the one identity.
TEST_F(FindFirst, AFileOfSeveralNamesShowsItsCountAndOneIdentity) {
  const std::string one = tree_.file("Sub/one.dat", "abc");
  const std::string two = tree_.path("Sub/two.dat");
#ifdef _WIN32
  ASSERT_TRUE(CreateHardLinkA(two.c_str(), one.c_str(), nullptr));
#else
  ASSERT_EQ(link(one.c_str(), two.c_str()), 0);
#endif
  std::vector<dos::FoundEntry> entries;
  dos::FileSearch search;
  // Each entry is copied out before next() moves the search on.
  for (bool more = search.first("d:\\sub\\*.*", 0); more; more = search.next()) {
    entries.push_back(search.entry());
  }
  // Sorting by name fixes the indices used below: 2 is one.dat and 3 is two.dat, the two names of
  // one file.
  std::sort(entries.begin(), entries.end(),
            [](const dos::FoundEntry& a, const dos::FoundEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 4u);  // inner.c, inner.h, one.dat, two.dat
  EXPECT_EQ(entries[0].links, 1u);
  EXPECT_EQ(entries[2].links, 2u);
  EXPECT_EQ(entries[3].links, 2u);
  EXPECT_EQ(entries[2].inode, entries[3].inode);
  // Inode numbers are unique only within one device, so the identity is the pair of both values.
  EXPECT_EQ(entries[2].device, entries[3].device);
  // Guards against an inode that is merely the same for every entry.
  EXPECT_NE(entries[0].inode, entries[2].inode);
}

TEST_F(FindFirst, LabelOnlyAtALabelledDrivesRoot) {
  // Below the root there is no label, although the drive has one.
  EXPECT_EQ(found("d:\\sub\\*.*", dos::kAttrLabel), Names{});
  // This is a root, but E: was mapped with an empty label.
  EXPECT_EQ(found("e:\\*.*", dos::kAttrLabel), Names{});
  EXPECT_EQ(found("d:\\*.c", dos::kAttrLabel), Names{});  // the label's name must match too
  // The path ends in its backslash, so there is no pattern for the label to match.
  EXPECT_EQ(found("d:\\", dos::kAttrLabel), Names{});
}

TEST_F(FindFirst, DotEntriesComeFirstBelowARootOnly) {
  // Left unsorted, since the positions of the first two entries are what is tested.
  const Names below = found("d:\\SUB\\*.*", dos::kAttrDirectory);
  ASSERT_EQ(below.size(), 4u);
  EXPECT_EQ(below[0], ".");
  EXPECT_EQ(below[1], "..");
  EXPECT_EQ(sorted({below[2], below[3]}), (Names{"inner.c", "inner.h"}));
  // the same directory as E:'s root has none
  EXPECT_EQ(sorted(found("e:\\*.*", dos::kAttrDirectory)), (Names{"inner.c", "inner.h"}));
  // The dot entries count as directories, so mask 0 leaves them out.
  EXPECT_EQ(sorted(found("d:\\sub\\*.*", 0)), (Names{"inner.c", "inner.h"}));
  // A pattern without a dot takes only names without an extension. "." and ".." count as such;
  // inner.c and inner.h do not.
  EXPECT_EQ(found("d:\\sub\\*", dos::kAttrDirectory), (Names{".", ".."}));
  EXPECT_EQ(found("d:\\sub\\*.c", dos::kAttrDirectory), (Names{"inner.c"}));
}

TEST_F(FindFirst, ResolvesTheDirectoryPartAndReadsAfresh) {
  dos_test::CwdGuard guard;
  // Drive 3 is D:. It has to be current before the searches below, because "*.C" and "..\*.txt"
  // name no drive.
  ASSERT_TRUE(dos::set_current_drive(3));
  ASSERT_TRUE(dos::change_directory("d:\\sub"));
  EXPECT_EQ(sorted(found("*.C", 0)), (Names{"inner.c"}));
  EXPECT_EQ(sorted(found("d:*.c", 0)), (Names{"inner.c"}));
  // From D:\Sub, ".." leads to the root, where the two visible text files are.
  EXPECT_EQ(sorted(found("..\\*.txt", 0)), (Names{"locked.txt", "plain.txt"}));

  // Created after the earlier searches of this directory, so it is found only if the listing is
  // read again each time.
  tree_.file("Sub/later.c");
  EXPECT_EQ(sorted(found("*.c", 0)), (Names{"inner.c", "later.c"}));

  // A missing directory, an unmapped drive, an absent name and a file in a directory's place all
  // end as an empty search, even with a wide mask.
  EXPECT_EQ(found("d:\\nothere\\*.*", 0xF7), Names{});
  EXPECT_EQ(found("q:\\*.*", 0xF7), Names{});
  EXPECT_EQ(found("d:\\sub\\", 0xF7), Names{});  // no name to look for
  EXPECT_EQ(found("d:\\plain.txt\\*.*", 0xF7), Names{});
}

}  // namespace
