// How many terminal columns a text takes: CJK ideographs and emoji take two,
// combining marks and joiners none, as terminals lay them out.
#pragma once

#include <cstddef>
#include <string_view>

namespace screen {

// Columns of one character: 0, 1 or 2. A control character, and a byte that
// is no UTF-8, takes one: wherever it reaches a screen it shows as "?".
int char_columns(char32_t cp);

// Columns of a UTF-8 text.
size_t text_columns(std::string_view utf8);

// The longest start of the text that takes at most `columns` columns; a wide
// character that would straddle the limit is left out, with all after it.
std::string_view cut_to_columns(std::string_view utf8, size_t columns);

}  // namespace screen
