/*
 * Checks the text and the colour parts that format_entry builds for one directory entry in the
 * layouts for 1, 2, 4 and 6 columns, along with the helpers for attributes, month names and
 * padding. Test entries come from entry(), which gives them one fixed date and time so that
 * expected strings can be written out whole. Layouts are compared through joined(), the parts run
 * together; further tests look at the part colours and at a cell that is reused.
 */
#include "tarn/entry_format.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// DOS date layout: years since 1980 from bit 9, the month from bit 5, the day below. 14 March 2026
// gives (46 << 9) | (3 << 5) | 14 = 0x5C6E.
uint16_t pack_date(int y, int m, int d) {
  return static_cast<uint16_t>(((y - 1980) << 9) | (m << 5) | d);
}
// Seconds are stored halved, so 36 becomes 18 and an odd second would be lost.
uint16_t pack_time(int h, int m, int s) {
  return static_cast<uint16_t>((h << 11) | (m << 5) | (s / 2));
}

FileEntry entry(const char* name, const char* ext, uint64_t size, uint8_t attrib, bool dir) {
  FileEntry e;
  e.name = name;
  e.ext = ext;
  e.size = size;
  e.attrib = attrib;
  e.is_file = dir ? 0 : 1;
  e.date = pack_date(2026, 3, 14);
  e.time = pack_time(14, 24, 36);
  return e;
}

TEST(AttrText, LettersAndHexadecimal) {
  EXPECT_EQ(attr_text(0x00), "_____  ");
  EXPECT_EQ(attr_text(0x21), "a___r  ");
  EXPECT_EQ(attr_text(0x3F), "adshr  ");
  EXPECT_EQ(attr_text(0x10), "_d___  ");
  EXPECT_EQ(attr_text(0x1C), "_ds__  ");
  // 0x40 and 0x80 have no letter, so a value with either bit is shown whole in hexadecimal, at the
  // same width of seven characters.
  EXPECT_EQ(attr_text(0x40), " 0x40  ");
  EXPECT_EQ(attr_text(0xA1), " 0xA1  ");
}

TEST(MonthName, OutOfRangeShowsQuestionMarks) {
  EXPECT_EQ(month_name(1), "Jan");
  EXPECT_EQ(month_name(12), "Dec");
  EXPECT_EQ(month_name(0), "???");
  EXPECT_EQ(month_name(13), "???");
}

TEST(FormatEntry, EveryLayoutJoinedAsPlainText) {
  const FileEntry file = entry("readme", ".txt", 1234, 0x20, false);
  const FileEntry dir = entry("src", "", 0, 0x10, true);
  const FileEntry dir_ext = entry("old", ".d  ", 0, 0x10, true);
  const struct {
    const FileEntry* e;
    int columns;
    const char* text;
  } cases[] = {
      {&file, 1, "readme  .txt    1234  a____  14:24:36  Mar 14, 2026"},
      {&dir, 1, "\\src                  _d___  14:24:36  Mar 14, 2026"},
      {&file, 2, "readme  .txt     1234  14-Mar-26 14:24 "},
      {&dir, 2, "\\src            <DIR>  14-Mar-26 14:24 "},
      {&file, 4, "readme  .txt   1234"},
      {&dir, 4, "\\src          <DIR>"},
      {&file, 6, "readme  .txt"},
      {&dir_ext, 6, "\\old     d  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_entry(*c.e, c.columns).joined(), c.text) << c.columns;
  }
}

TEST(FormatEntry, LargeSizesWidenTheCellAndYearsBefore2000) {
  FileEntry big = entry("disk", ".img", 6442450944ULL, 0x20, false);
  big.date = pack_date(1999, 12, 31);
  // Ten digits exceed the usual size field: the cell grows instead of cutting the figure.
  EXPECT_EQ(format_entry(big, 2).joined(), "disk    .img  6442450944  31-Dec-99 14:24 ");
  EXPECT_EQ(format_entry(big, 4).joined(), "disk    .img 6442450944");
}

TEST(FormatEntry, ColoursOfTheParts) {
  const EntryCell cell = format_entry(entry("a", ".c  ", 1, 0x41, false), 1);
  // An assertion that stops the test, because the lines below index all five parts.
  ASSERT_EQ(cell.parts.size(), 5u);
  EXPECT_EQ(cell.parts[0].color, PartColor::Entry);
  EXPECT_EQ(cell.parts[1].color, PartColor::Size);
  EXPECT_EQ(cell.parts[2].color, PartColor::AttrHex);
  EXPECT_EQ(cell.parts[3].color, PartColor::Time);
  EXPECT_EQ(cell.parts[4].color, PartColor::Date);
}

// The listing formats every entry through one reused cell: nothing of an
// earlier entry may stay behind, whatever its kind and layout.
TEST(FormatEntry, AReusedCellEqualsAFreshOne) {
  FileEntry hex = entry("odd", ".x  ", 7, 0x41, false);
  hex.date = static_cast<uint16_t>((46 << 9) | (13 << 5) | 1);  // month 13
  const FileEntry sequence[] = {entry("src", "", 0, 0x10, true),
                                entry("readme", ".txt", 12, 0x21, false), hex,
                                entry("old", ".d  ", 0, 0x10, true)};
  for (int columns : {1, 2, 4, 6}) {
    // Declared outside the entry loop so that each entry overwrites the one before it.
    EntryCell cell;
    for (const FileEntry& e : sequence) {
      format_entry(e, columns, cell);
      const EntryCell fresh = format_entry(e, columns);
      EXPECT_EQ(cell.joined(), fresh.joined()) << columns;
      EXPECT_EQ(cell.parts.size(), fresh.parts.size()) << columns;
      EXPECT_EQ(cell.skip_after, fresh.skip_after) << columns;
    }
  }
  EXPECT_EQ(format_entry(hex, 1).joined(), "odd     .x         7   0x41  14:24:36  ??? 01, 2026");
}

TEST(TextWidth, CountsCharactersNotBytes) {
  // Each é is two bytes in UTF-8, so eight bytes count as six characters.
  EXPECT_EQ(text_width("r\xC3\xA9sum\xC3\xA9"), 6u);
  EXPECT_EQ(pad_right("\xC3\xA9", 3), "\xC3\xA9  ");
  EXPECT_EQ(pad_left("\xC3\xA9", 3), "  \xC3\xA9");
}

}  // namespace
}  // namespace tarn
