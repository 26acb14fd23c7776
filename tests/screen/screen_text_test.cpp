// The one conversion of outside text to screen cells, and its character count.
#include "screen/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using screen::ControlChars;
using screen::MarkWidth;

TEST(ScreenText, CellsByTheOneRule) {
  const struct {
    const char* what;
    std::string text;
    ControlChars controls;
    MarkWidth marks;
    std::string cells;
  } cases[] = {
      {"ASCII", "Ab.c", ControlChars::kMarked, MarkWidth::kOnePerCharacter, "Ab.c"},
      {"letters the code page has", "r\xC3\xA9sum\xC3\xA9 \xC3\xA5", ControlChars::kMarked,
       MarkWidth::kOnePerCharacter, "r\x82sum\x82 \x86"},
      {"a frame glyph", "\xE2\x95\x90", ControlChars::kMarked, MarkWidth::kOnePerCharacter, "\xCD"},
      {"controls from outside", "a\tb\x7F", ControlChars::kMarked, MarkWidth::kOnePerCharacter,
       "a?b?"},
      {"controls of the program's own text", "a\r\n", ControlChars::kKept,
       MarkWidth::kOnePerCharacter, "a\r\n"},
      {"an invalid byte",
       "a\xFF"
       "b",
       ControlChars::kMarked, MarkWidth::kOnePerCharacter, "a?b"},
      {"a sequence cut at the end", "a\xE2\x95", ControlChars::kKept, MarkWidth::kOnePerCharacter,
       "a?"},
      {"a wide character, one mark", "\xE6\x97\xA5", ControlChars::kMarked,
       MarkWidth::kOnePerCharacter, "?"},
      {"a wide character, a mark per column", "\xE6\x97\xA5x", ControlChars::kMarked,
       MarkWidth::kOnePerColumn, "??x"},
      {"a combining mark takes no column", "e\xCC\x81", ControlChars::kMarked,
       MarkWidth::kOnePerColumn, "e"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screen::screen_cells(c.text, c.controls, c.marks), c.cells) << c.what;
  }
}

TEST(ScreenText, CharactersCountAsTheCellsDo) {
  // Each character of the rule is one cell when each mark is one; a cut keeps
  // whole characters.
  for (const std::string text : {"abc", "r\xC3\xA9s",
                                 "\xE2\x82"
                                 "A",
                                 "a\xFF\xFE", "x\xE2\x95"}) {
    // With one mark per character, the number of cells is the number of characters: "r\xC3\xA9s"
    // has four bytes but three cells.
    const std::string cells =
        screen::screen_cells(text, ControlChars::kMarked, MarkWidth::kOnePerCharacter);
    // Byte offset just past the first n characters; for "r\xC3\xA9s" it runs 0, 1, 3, 4.
    size_t end = 0;
    for (size_t n = 0; n <= cells.size(); ++n) {
      EXPECT_EQ(screen::first_characters(text, n), text.substr(0, end)) << text << " " << n;
      // The last pass calls this with end already at the text's size, so character_end must accept
      // that offset; the result is not used again.
      end = screen::character_end(text, end);
    }
    // Proves that the cells account for the whole text; the loop alone would also pass if both
    // functions stopped short together.
    EXPECT_EQ(screen::first_characters(text, cells.size()), text);
  }
}

}  // namespace
