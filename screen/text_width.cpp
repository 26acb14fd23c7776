#include "screen/text_width.h"

#include <algorithm>

#include "screen/char_width_table.h"
#include "screen/cp437.h"

namespace screen {
namespace {

// One character at the start of `text` and its columns; a cut-off sequence
// at the end counts as one character.
struct Step {
  size_t used;
  int columns;
};
Step next_char(std::string_view text) {
  // ASCII, nearly every name, is one column a byte (a control is one mark):
  // no decoding and no table.
  if (static_cast<unsigned char>(text[0]) < 0x80) return {1, 1};
  const Utf8Step step = decode_utf8(text);
  if (step.used == 0) return {text.size(), 1};
  return {step.used, char_columns(step.cp)};
}

}  // namespace

int char_columns(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return 1;
  // The Latin letters of most names, up to the first combining marks.
  if (cp < 0x300) return 1;
  // Unicode's own data, as a table of our own: no locale is needed, so the
  // widths are the same whatever the user's LC_CTYPE says, on every host.
  const CharWidthRange* end = kCharWidthRanges + kCharWidthRangeCount;
  const CharWidthRange* range = std::upper_bound(
      kCharWidthRanges, end, cp, [](char32_t c, const CharWidthRange& r) { return c < r.first; });
  if (range == kCharWidthRanges) return 1;
  --range;
  return cp <= range->last ? range->columns : 1;
}

size_t text_columns(std::string_view utf8) {
  size_t columns = 0;
  for (size_t i = 0; i < utf8.size();) {
    const Step step = next_char(utf8.substr(i));
    columns += static_cast<size_t>(step.columns);
    i += step.used;
  }
  return columns;
}

std::string_view cut_to_columns(std::string_view utf8, size_t columns) {
  size_t used_columns = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const Step step = next_char(utf8.substr(i));
    if (used_columns + static_cast<size_t>(step.columns) > columns) break;
    used_columns += static_cast<size_t>(step.columns);
    i += step.used;
  }
  return utf8.substr(0, i);
}

}  // namespace screen
