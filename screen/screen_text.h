// Text from outside the program (host names, paths, arguments, the program's
// own UTF-8 source texts) on its way into screen cells: the one conversion
// from UTF-8, or any bytes, to code page 437, and the one way to count its
// characters.
//
// The rule: a character is one UTF-8 sequence, one byte that begins no valid
// sequence, or a sequence cut short at the end of the text. A character that
// code page 437 has becomes its byte. Every other character (invalid bytes, a
// cut sequence, characters the code page lacks) becomes "?". Control
// characters (C0 and DEL) become "?" too, unless the text is the program's own
// and they are kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace screen {

enum class ControlChars {
  kKept,    // the program's own text: a control stays its byte
  kMarked,  // outside text: a control is shown as "?"
};

enum class MarkWidth {
  kOnePerCharacter,  // one "?" for each character without a cell
  kOnePerColumn,     // one "?" for each terminal column it takes (none for a combining mark)
};

// The text as code page 437 cells, by the rule above.
std::string screen_cells(std::string_view text, ControlChars controls, MarkWidth marks);

// The end of the character that starts at `pos` (the text's size at its end).
std::size_t character_end(std::string_view text, std::size_t pos);

// The first `count` characters of the text, its bytes unchanged.
std::string_view first_characters(std::string_view text, std::size_t count);

}  // namespace screen
