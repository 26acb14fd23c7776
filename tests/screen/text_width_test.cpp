/*
 * Checks how many terminal columns a UTF-8 text takes and where a text is cut to fit a column
 * limit. Both are compared with fixed examples of narrow, wide and zero-width characters and of
 * broken bytes. The generated width table is then checked on its own, range by range, for the
 * order that its lookup depends on.
 */
#include "screen/text_width.h"

#include <gtest/gtest.h>

#include "screen/char_width_table.h"

namespace screen {
namespace {

TEST(TextWidth, ColumnsAsTerminalsLayThemOut) {
  const struct {
    const char* text;
    size_t columns;
    const char* why;
  } cases[] = {
      {"readme.txt", 10, "ASCII"},
      {"r\xC3\xA9sum\xC3\xA9", 6, "letters beyond ASCII take one column"},
      {"日本語", 6, "CJK ideographs take two"},
      {"ﾃｽﾄ", 3, "half-width katakana take one"},
      {"\xF0\x9F\x98\x80", 2, "an emoji takes two"},
      {"\xF0\x9F\xAB\xA8", 2, "an emoji of Unicode 15 too"},
      {"cafe\xCC\x81", 4, "a combining accent takes none"},
      {"a\x1b"
       "b",
       3, "a control character shows as one '?'"},
      {"a\xFF"
       "b",
       3, "a byte that is no UTF-8 shows as one '?'"},
      {"ab\xE6\x97", 3, "a character cut off at the end counts once"},
      {"│═", 2, "the frame characters take one"},
  };
  for (const auto& c : cases) EXPECT_EQ(text_columns(c.text), c.columns) << c.why;
}

// The limit is in columns, not bytes or characters, and the result may fall short of it: "a日"
// takes three of the four columns allowed, since the next character needs two.
TEST(TextWidth, CutNeverSplitsAWideCharacter) {
  EXPECT_EQ(cut_to_columns("readme.txt", 6), "readme");
  EXPECT_EQ(cut_to_columns("日本語文書", 8), "日本語文");
  EXPECT_EQ(cut_to_columns("a日本語", 4), "a日");                 // "本" would straddle the limit
  EXPECT_EQ(cut_to_columns("cafe\xCC\x81s", 4), "cafe\xCC\x81");  // the accent stays
  EXPECT_EQ(cut_to_columns("abc", 8), "abc");
  EXPECT_EQ(cut_to_columns("日", 1), "");
}

// The lookup is a binary search: it needs the generated ranges in order and
// apart, each with a width other than the default one.
TEST(TextWidth, TableRangesAreSortedAndApart) {
  // Has to stop the test, because with no ranges the index kCharWidthRangeCount - 1 below would
  // wrap around.
  ASSERT_GT(kCharWidthRangeCount, 0u);
  for (size_t i = 0; i < kCharWidthRangeCount; ++i) {
    const CharWidthRange& r = kCharWidthRanges[i];
    EXPECT_LE(r.first, r.last) << i;
    EXPECT_TRUE(r.columns == 0 || r.columns == 2) << i;
    if (i > 0) {
      // Strictly greater, because both ends belong to a range: equal values would put one
      // character in two ranges.
      EXPECT_GT(r.first, kCharWidthRanges[i - 1].last) << i;
    }
  }
  // With the ranges in order, the last end is the highest, so this one check bounds the whole
  // table.
  EXPECT_LE(kCharWidthRanges[kCharWidthRangeCount - 1].last, U'\U0010FFFF');
}

}  // namespace
}  // namespace screen
