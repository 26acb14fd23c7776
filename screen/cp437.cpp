/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. One table set, built on
 * first use from the two glyph strings, serves both directions: arrays indexed by byte one way, a
 * hash map the other. The UTF-8 encoder and decoder use no table; the encoder also helps to build
 * them.
 */
#include "screen/cp437.h"

#include <array>
#include <unordered_map>

namespace screen {
namespace {

// 0x00-0x1F as the character generator draws them (0x00 is a blank).
constexpr std::u16string_view kLow = u" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// 0x80-0xFF.
constexpr std::u16string_view kHigh =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// Tables indexes these strings by byte value, so each glyph must be exactly one UTF-16 unit and
// none may be missing.
static_assert(kLow.size() == 32);
static_assert(kHigh.size() == 128);

struct Tables {
  std::array<char32_t, 256> unicode{};
  std::array<std::string, 256> utf8;
  std::unordered_map<char32_t, uint8_t> reverse;

  Tables() {
    for (int i = 0; i < 256; ++i) {
      char32_t cp = 0;
      if (i < 0x20) {
        cp = kLow[i];
      } else if (i < 0x7F) {
        cp = static_cast<char32_t>(i);
      } else if (i == 0x7F) {
        cp = U'⌂';
      } else {
        cp = kHigh[i - 0x80];
      }
      unicode[i] = cp;
      append_utf8(utf8[i], cp);
      // Byte 0 is drawn as a blank and has no glyph of its own to map back.
      if (i >= 1) reverse.emplace(cp, static_cast<uint8_t>(i));
    }
  }
};

// The tables live until the program ends, so the views cp437_utf8 returns stay valid.
const Tables& tables() {
  static const Tables t;
  return t;
}

}  // namespace

char32_t cp437_to_unicode(uint8_t ch) {
  return tables().unicode[ch];
}

std::string_view cp437_utf8(uint8_t ch) {
  return tables().utf8[ch];
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::optional<uint8_t> cp437_from_unicode(char32_t cp) {
  // ASCII stays itself so that "\n" and friends remain controls.
  if (cp < 0x80) return static_cast<uint8_t>(cp);
  // é (U+00E9) is the third glyph of kHigh and so gives 0x82; the house glyph U+2302 gives 0x7F.
  const auto& rev = tables().reverse;
  auto it = rev.find(cp);
  if (it == rev.end()) return std::nullopt;
  return it->second;
}

Utf8Step decode_utf8(std::string_view text) {
  if (text.empty()) return {};
  auto b0 = static_cast<uint8_t>(text[0]);
  if (b0 < 0x80) return {b0, 1};
  size_t len = 0;
  char32_t cp = 0;
  // The smallest code point that needs this length; a lower result is an overlong form.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return {0xFFFD, 1};
  }
  for (size_t i = 1; i < len; ++i) {
    // Reached only if the bytes so far fit, so a wrong byte is reported as invalid at once rather
    // than as incomplete.
    if (i >= text.size()) return {0, 0};
    auto b = static_cast<uint8_t>(text[i]);
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, len};
  return {cp, len};
}

}  // namespace screen
