// The display width of code points, generated from Unicode's data by
// scripts/gen_char_widths.py (the same table on every host).
#pragma once

#include <cstddef>
#include <cstdint>

namespace screen {

// Code points `first`..`last` take `columns` (0 or 2) terminal columns.
struct CharWidthRange {
  char32_t first;
  char32_t last;
  uint8_t columns;
};

// Sorted, not overlapping; a code point in none of them takes one column.
extern const CharWidthRange kCharWidthRanges[];
extern const size_t kCharWidthRangeCount;
// The Unicode version the table was made from, e.g. "15.0.0".
extern const char kCharWidthUnicodeVersion[];

}  // namespace screen
