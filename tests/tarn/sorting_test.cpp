#include "tarn/sorting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarn {
namespace {

FileEntry file(std::string name, std::string ext, uint64_t size = 0, uint16_t date = 0,
               uint16_t time = 0, uint8_t is_file = 1) {
  FileEntry e;
  e.name = std::move(name);
  e.ext = std::move(ext);
  e.full_name = e.name + (e.ext.empty() ? "" : e.ext.substr(0, e.ext.find(' ')));
  e.size = size;
  e.date = date;
  e.time = time;
  e.is_file = is_file;
  return e;
}

std::vector<std::string> sorted_names(std::vector<FileEntry>& entries, int key,
                                      bool dirs_first = false) {
  std::vector<FileEntry*> table;
  for (auto& e : entries) table.push_back(&e);
  sort_files(table, key);
  if (dirs_first) put_dirs_first(table);
  std::vector<std::string> names;
  for (auto* e : table) names.push_back(e->full_name);
  return names;
}

using Names = std::vector<std::string>;

TEST(SortFiles, ExtensionOrderPutsNoExtensionFirstAndPaddedShortOnesEarly) {
  std::vector<FileEntry> entries = {file("a", ".c  "), file("b", ".com"), file("c", ""),
                                    file("d", ".c  ")};
  EXPECT_EQ(sorted_names(entries, kSortExtension), (Names{"c", "a.c", "d.c", "b.com"}));
  EXPECT_EQ(sorted_names(entries, kSortExtension | kSortReverse),
            (Names{"b.com", "d.c", "a.c", "c"}));
}

TEST(SortFiles, NamePrefixIsSmaller) {
  std::vector<FileEntry> entries = {file("abc", ""), file("ab", "")};
  EXPECT_EQ(sorted_names(entries, kSortName), (Names{"ab", "abc"}));
}

TEST(SortFiles, DateThenTimeBothDirections) {
  std::vector<FileEntry> entries = {file("late", "", 0, 100, 9), file("early", "", 0, 100, 3),
                                    file("old", "", 0, 50, 20)};
  EXPECT_EQ(sorted_names(entries, kSortDate), (Names{"old", "early", "late"}));
  EXPECT_EQ(sorted_names(entries, kSortDate | kSortReverse), (Names{"late", "early", "old"}));
}

// The heap sort is not stable; equal keys end in the order this algorithm
// gives for the order the entries were found in, the same on every run.
TEST(SortFiles, EqualSizesFollowTheHeapOrder) {
  std::vector<FileEntry> entries = {file("a", "", 5), file("b", "", 5), file("c", "", 1),
                                    file("d", "", 5), file("e", "", 5)};
  EXPECT_EQ(sorted_names(entries, kSortSize), (Names{"c", "e", "a", "b", "d"}));
  EXPECT_EQ(sorted_names(entries, kSortSize | kSortReverse), (Names{"a", "e", "b", "d", "c"}));
}

// The same for equal dates and times, found in the order p, q, r, s, t, u
// (q and t the older): the heap leaves equal entries in this order.
TEST(SortFiles, EqualDatesFollowTheHeapOrder) {
  std::vector<FileEntry> entries = {file("p", "", 0, 40, 7), file("q", "", 0, 40, 6),
                                    file("r", "", 0, 40, 7), file("s", "", 0, 40, 7),
                                    file("t", "", 0, 40, 6), file("u", "", 0, 40, 7)};
  EXPECT_EQ(sorted_names(entries, kSortDate), (Names{"t", "q", "u", "r", "p", "s"}));
  EXPECT_EQ(sorted_names(entries, kSortDate | kSortReverse), (Names{"u", "p", "r", "s", "q", "t"}));
}

// Equal names (one file found by two file specs) keep the heap's order,
// also when a name too long to be packed for the quick comparison (letters
// beyond ASCII) sends the whole table through the entries themselves.
TEST(SortFiles, EqualNamesFollowTheHeapOrderWithAndWithoutLongNames) {
  const auto table = [](bool with_long_name) {
    std::vector<FileEntry> entries;
    int id = 1;
    for (const char* name : {"b", "a", "b", "a", "b"}) {
      entries.push_back(file(name, ""));
      entries.back().full_name = name + std::to_string(id++);
    }
    if (with_long_name) {
      entries.push_back(file("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", ""));
      entries.back().full_name = "e6";
    }
    return entries;
  };
  std::vector<FileEntry> ascii = table(false);
  EXPECT_EQ(sorted_names(ascii, kSortName), (Names{"a2", "a4", "b3", "b1", "b5"}));
  std::vector<FileEntry> wide = table(true);
  EXPECT_EQ(sorted_names(wide, kSortName), (Names{"a2", "a4", "b3", "b1", "b5", "e6"}));
  EXPECT_EQ(sorted_names(wide, kSortName | kSortReverse),
            (Names{"e6", "b3", "b5", "b1", "a2", "a4"}));
}

TEST(SortFiles, DirectoriesFirstKeepsEachPartInOrder) {
  std::vector<FileEntry> entries = {file("b", ""), file("x", "", 0, 0, 0, 0), file("a", ""),
                                    file("y", "", 0, 0, 0, 0)};
  EXPECT_EQ(sorted_names(entries, kSortName | kSortReverse, true), (Names{"y", "x", "b", "a"}));
}

// The packed keys must order exactly as the entries do: on random tables with
// many equal fields, every key, both directions, with and without the
// directories-first pass, both sorts leave the same order.
TEST(SortFiles, PackedKeysSortAsTheEntryComparisonOnRandomTables) {
  std::mt19937 random(20261214);
  const auto text = [&](size_t max_length) {
    std::string t;
    const size_t length = random() % (max_length + 1);
    // Few letters, so that names tie often; bytes past 0x7F compare unsigned.
    static const char kLetters[] = {'a', 'b', 'B', '~', '\xE9'};
    for (size_t i = 0; i < length; ++i) t += kLetters[random() % sizeof kLetters];
    return t;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<FileEntry> entries;
    const size_t count = 1 + random() % 40;
    for (size_t i = 0; i < count; ++i) {
      const std::string ext = random() % 3 == 0 ? "" : "." + text(3);
      entries.push_back(file(text(8), ext, random() % 4, static_cast<uint16_t>(random() % 3),
                             static_cast<uint16_t>(random() % 3),
                             static_cast<uint8_t>(random() % 4 == 0 ? 0 : 1)));
      entries.back().full_name = std::to_string(i);
    }
    for (int key = 0; key < 8; ++key) {
      for (const bool dirs_first : {false, true}) {
        std::vector<FileEntry*> packed;
        for (FileEntry& e : entries) packed.push_back(&e);
        std::vector<FileEntry*> plain = packed;
        sort_files(packed, key);
        sort_files_unpacked(plain, key);
        if (dirs_first) {
          put_dirs_first(packed);
          put_dirs_first(plain);
        }
        ASSERT_EQ(packed, plain) << "round " << round << " key " << key;
        for (size_t i = 1; i < plain.size(); ++i) {
          if (plain[i]->is_file != plain[i - 1]->is_file) continue;
          EXPECT_FALSE(sorts_before(*plain[i], *plain[i - 1], key)) << i;
        }
      }
    }
  }
}

TEST(SortFiles, OneOrNoEntryIsLeftAlone) {
  std::vector<FileEntry> one = {file("z", "")};
  EXPECT_EQ(sorted_names(one, kSortName), (Names{"z"}));
  std::vector<FileEntry> none;
  EXPECT_TRUE(sorted_names(none, kSortName).empty());
  // The comparison's own sort too: with no entry it once indexed slot n - 1
  // of an empty table (found by the sort-keys fuzzer).
  for (int key = 0; key < 8; ++key) {
    std::vector<FileEntry*> empty;
    sort_files_unpacked(empty, key);
    EXPECT_TRUE(empty.empty());
    std::vector<FileEntry*> single{&one[0]};
    sort_files_unpacked(single, key);
    EXPECT_EQ(single, (std::vector<FileEntry*>{&one[0]}));
  }
}

}  // namespace
}  // namespace tarn
