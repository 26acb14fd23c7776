// The width table against utf8proc, whose rule the table follows, over every
// code point: the widths the POSIX build had before the table are kept.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdio>
#include <string>

#include "screen/char_width_table.h"
#include "screen/text_width.h"

namespace screen {
namespace {

std::string code_point_text(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

TEST(CharWidthTable, AgreesWithUtf8procOnEveryCodePoint) {
  ASSERT_STREQ(kCharWidthUnicodeVersion, utf8proc_unicode_version())
      << "the table and the library read different Unicode versions: run "
         "scripts/gen_char_widths.py with the unicode-data of the library's version";
  std::string differences;
  int count = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    int expected = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
    // The one difference accepted: a control character (C0, DEL, C1) takes one
    // column here, none in utf8proc, since wherever one reaches a screen it
    // shows as "?".
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    if (control) expected = 1;
    const int got = char_columns(cp);
    if (got != expected && ++count <= 20) {
      differences += code_point_text(cp) + ": table " + std::to_string(got) + ", utf8proc " +
                     std::to_string(expected) + "\n";
    }
  }
  EXPECT_EQ(count, 0) << differences;
}

}  // namespace
}  // namespace screen
