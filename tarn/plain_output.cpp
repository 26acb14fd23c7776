/*
 * Sends text to the lister's output and converts strings for their destination: UTF-8 for plain
 * output, code page 437 cells for the composer.
 */
#include "tarn/plain_output.h"

#include "screen/cp437.h"
#include "screen/safe_text.h"
#include "screen/screen_text.h"
#include "screen/text_width.h"
#include "tarn/exit.h"

namespace tarn {

void write_plain(Lister& lister, std::string_view text) {
  // A failed write has been reported; the run ends with its status.
  if (!lister.out->write(text)) end_run(lister, screen::kWriteErrorExitCode);
}

std::string cp437_text_utf8(std::string_view cp437) {
  std::string out;
  // No code page 437 character needs more than three bytes in UTF-8.
  out.reserve(cp437.size() * 3);
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    // ASCII bytes pass unchanged, so a line feed stays a line feed.
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      out += screen::cp437_utf8(byte);
    }
  }
  return out;
}

std::string shown_name(const Lister& lister, std::string_view name) {
  // Relies on out_is_terminal, which must be set before the first name is shown.
  if (!lister.listing.out_is_terminal) return std::string(name);
  return screen::terminal_safe(name);
}

std::string composer_text(std::string_view utf8) {
  return screen::screen_cells(utf8, screen::ControlChars::kMarked,
                              screen::MarkWidth::kOnePerColumn);
}

}  // namespace tarn
