/*
 * Reads and sets DOS attribute bytes by DOS path, and parses their stored text form. Both path
 * functions resolve the path to a host path first, then work on that whole path through kWholePath
 * instead of an open directory.
 */
#include "dos/attributes.h"

#include <cerrno>

#include "dos/dir_entries.h"
#include "dos/drives.h"

namespace dos {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<uint8_t> parse_dosattrib(std::string_view value) {
  if (value.size() < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) {
    return std::nullopt;
  }
  unsigned long bits = 0;
  std::size_t i = 2;
  for (; i < value.size() && hex_digit(value[i]) >= 0; ++i) {
    // The mask keeps the last eight digits, so a longer number gives the same result whether
    // unsigned long has 32 or 64 bits.
    bits = ((bits << 4) | static_cast<unsigned long>(hex_digit(value[i]))) & 0xFFFFFFFFUL;
  }
  // Writers end the text with a NUL or nothing; anything else is another form.
  if (i == 2 || (i < value.size() && value[i] != '\0')) return std::nullopt;
  // Higher bits are dropped, not refused: "0x123" gives 0x23.
  return static_cast<uint8_t>(bits & 0xFF);
}

std::optional<uint8_t> get_attributes(std::string_view dos_path) {
  const std::optional<ResolvedPath> resolved = resolve_path(dos_path);
  // A path can resolve and still name nothing, so both are tested.
  if (!resolved || !resolved->found) return std::nullopt;
  DirEntry entry;
  if (!read_entry(kWholePath, resolved->host.c_str(), entry, false)) return std::nullopt;
  return entry.attrib;
}

bool set_attributes(std::string_view dos_path, uint8_t attr) {
  const std::optional<ResolvedPath> resolved = resolve_path(dos_path);
  if (!resolved || !resolved->found) {
    errno = ENOENT;
    return false;
  }
  const int error = set_attributes_at(kWholePath, resolved->host.c_str(), attr, true);
  // Success also overwrites errno, with 0.
  errno = error;
  return error == 0;
}

}  // namespace dos
