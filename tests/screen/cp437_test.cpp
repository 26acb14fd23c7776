#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "screen/console.h"

namespace screen {
namespace {

TEST(Cp437, SpotChecksAgainstUnicodeMapping) {
  struct Case {
    uint8_t code;
    char32_t unicode;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x07, U'\u2022'}, {0x08, U'\u25D8'},
      {0x0A, U'\u25D9'}, {0x0F, U'\u263C'}, {0x10, U'\u25BA'}, {0x14, U'\u00B6'}, {0x15, U'\u00A7'},
      {0x16, U'\u25AC'}, {0x1C, U'\u221F'}, {0x1E, U'\u25B2'}, {0x1F, U'\u25BC'}, {0x20, U' '},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'},
      {0x9F, U'\u0192'}, {0xA9, U'\u2310'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xD8, U'\u256A'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'},
      {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xED, U'\u03C6'}, {0xEE, U'\u03B5'}, {0xEF, U'\u2229'},
      {0xF9, U'\u2219'}, {0xFA, U'\u00B7'}, {0xFC, U'\u207F'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.code), c.unicode) << "code " << int(c.code);
  }
  EXPECT_EQ(cp437_utf8(0x01), "☺");
  EXPECT_EQ(cp437_utf8(0xC9), "╔");
  EXPECT_EQ(cp437_utf8(0x86), "å");
}

TEST(Cp437, EveryCodeHasItsOwnGlyphAndRoundTrips) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    char32_t cp = cp437_to_unicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(cp).second) << "duplicate glyph for " << code;
    // Codes below 0x20 are glyphs on screen but controls in text: those come
    // back from their glyph, not from the control character.
    auto back = cp437_from_unicode(cp);
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
    // The UTF-8 form decodes to the same code point.
    Utf8Step step = decode_utf8(cp437_utf8(static_cast<uint8_t>(code)));
    EXPECT_EQ(step.cp, cp);
  }
}

TEST(Cp437, SourceTextConversion) {
  EXPECT_EQ(cp437_from_utf8("Vallby å ä ö ╔═╗"), "Vallby \x86 \x84 \x94 \xC9\xCD\xBB");
  // Controls stay controls; characters the code page lacks become "?".
  EXPECT_EQ(cp437_from_utf8("a\r\n€b"), "a\r\n?b");
  // Broken UTF-8: a stray continuation byte and a cut-off sequence.
  EXPECT_EQ(cp437_from_utf8("x\x80y\xE2\x95"), "x?y?");
}

}  // namespace
}  // namespace screen
