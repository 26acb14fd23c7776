#include "tarn/plain_output.h"

#include "screen/cp437.h"
#include "screen/safe_text.h"
#include "screen/text_width.h"
#include "tarn/exit.h"

namespace tarn {

void write_plain(Lister& lister, std::string_view text) {
  // A failed write has been reported; the run ends with its status.
  if (!lister.out->write(text)) end_run(lister, screen::kWriteErrorExitCode);
}

std::string cp437_text_utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 3);
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      out += screen::cp437_utf8(byte);
    }
  }
  return out;
}

std::string shown_name(const Lister& lister, std::string_view name) {
  if (!lister.listing.out_is_terminal) return std::string(name);
  return screen::terminal_safe(name);
}

std::string composer_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const screen::Utf8Step step = screen::decode_utf8(utf8.substr(i));
    const size_t used = step.used == 0 ? utf8.size() - i : step.used;
    const auto byte = screen::cp437_from_unicode(step.cp);
    const bool control = step.cp < 0x20 || step.cp == 0x7F;
    if (byte && !control) {
      out.push_back(static_cast<char>(*byte));
    } else {
      // One "?" per column the character takes on a terminal, so that colour
      // columns line up as plain ones do; a combining mark takes none.
      const int columns = step.used == 0 ? 1 : screen::char_columns(step.cp);
      out.append(static_cast<size_t>(columns), '?');
    }
    i += used;
  }
  return out;
}

}  // namespace tarn
