/*
 * Splits text into characters and turns them into code page 437 cells, keeping no state between
 * calls. character_end sets the step by which the other two functions advance, so counting and
 * conversion agree on where a character ends.
 */
#include "screen/screen_text.h"

#include "screen/cp437.h"
#include "screen/text_width.h"

namespace screen {

std::size_t character_end(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  const Utf8Step step = decode_utf8(text.substr(pos));
  // Zero bytes used stands for a sequence cut short; taking the rest as one character keeps
  // callers' loops moving forward.
  return step.used == 0 ? text.size() : pos + step.used;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < count && end < text.size(); ++n) end = character_end(text, end);
  return text.substr(0, end);
}

std::string screen_cells(std::string_view text, ControlChars controls, MarkWidth marks) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decode_utf8(text.substr(pos));
    const std::size_t end = character_end(text, pos);
    const bool whole = step.used != 0;
    const bool control = step.cp < 0x20 || step.cp == 0x7F;
    const auto byte = whole ? cp437_from_unicode(step.cp) : std::nullopt;
    if (byte && !(control && controls == ControlChars::kMarked)) {
      out.push_back(static_cast<char>(*byte));
    } else {
      // A mark per column keeps colour columns where plain ones are.
      const int columns = marks == MarkWidth::kOnePerColumn && whole ? char_columns(step.cp) : 1;
      out.append(static_cast<std::size_t>(columns), '?');
    }
    pos = end;
  }
  return out;
}

}  // namespace screen
