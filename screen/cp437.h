// Code page 437 to Unicode and back, with the IBM graphic glyphs for the
// control range, as the PC's character generator draws them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screen {

// The Unicode code point the PC shows for a code page 437 byte. 0x00 is a
// blank; 0x01-0x1F and 0x7F are the graphic glyphs (smiley, arrows, house).
char32_t cp437_to_unicode(uint8_t ch);

// The UTF-8 form of the glyph of a code page 437 byte.
std::string_view cp437_utf8(uint8_t ch);

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t cp);

// The code page 437 byte for a code point. ASCII 0x00-0x7F maps to itself (so
// controls stay controls); the glyphs of 0x01-0x1F and 0x7F map to their
// codes; nullopt when code page 437 has no such character.
std::optional<uint8_t> cp437_from_unicode(char32_t cp);

// Decodes one UTF-8 sequence at the start of `text`. Returns the code point and
// the bytes used; `used` is 0 when the sequence is incomplete, and an invalid
// byte yields U+FFFD with `used` 1.
struct Utf8Step {
  char32_t cp = 0;
  size_t used = 0;
};
Utf8Step decode_utf8(std::string_view text);

}  // namespace screen
