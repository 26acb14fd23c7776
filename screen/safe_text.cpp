#include "screen/safe_text.h"

#include "screen/cp437.h"

namespace screen {
namespace {

bool is_control(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
}

// Calls `each(text_of_character, control, valid)` for every character of
// `text` (a byte that is no UTF-8 counts as one invalid character).
template <typename Each>
void for_each_char(std::string_view text, Each each) {
  size_t i = 0;
  while (i < text.size()) {
    const Utf8Step step = decode_utf8(text.substr(i));
    const size_t used = step.used == 0 ? text.size() - i : step.used;
    const bool valid = step.used != 0 && step.cp != 0xFFFD;
    each(text.substr(i, used), valid && is_control(step.cp), valid);
    i += used;
  }
}

}  // namespace

std::string terminal_safe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_char(text, [&](std::string_view ch, bool control, bool valid) {
    if (valid && !control) {
      out.append(ch);
    } else {
      out.push_back('?');
    }
  });
  return out;
}

bool has_control_chars(std::string_view text) {
  bool found = false;
  for_each_char(text, [&](std::string_view, bool control, bool) { found |= control; });
  return found;
}

}  // namespace screen
