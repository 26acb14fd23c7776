/*
 * Decides by type, name and size alone whether a file is to go; the scan calls is_candidate to
 * mark directories and the cleaning pass calls it again before deleting, so both follow one rule.
 */
#include "scrubber/choice.h"

#include "screen/screen_text.h"

namespace scrubber {
namespace {

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only `name_part` is folded, so `upper` must already be upper case: a listed "bak" would match no
// name.
bool equal_ignoring_case(std::string_view name_part, std::string_view upper) {
  if (name_part.size() != upper.size()) return false;
  for (size_t i = 0; i < upper.size(); ++i) {
    if (ascii_upper(name_part[i]) != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> name_extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // For "OLD." the start equals the size, which substr allows. The view lives only as long as the
  // text behind `name`.
  return name.substr(dot + 1);
}

bool has_listed_extension(std::string_view name, const std::vector<std::string>& extensions) {
  const std::optional<std::string_view> ext = name_extension(name);
  if (!ext) return false;
  for (const std::string& listed : extensions) {
    if (equal_ignoring_case(*ext, listed)) return true;
  }
  return false;
}

bool is_chosen(std::string_view name, uint64_t size_bytes, const RunSettings& settings) {
  // A listed extension outranks keep_zero_byte: with BAK listed, an empty OLD.BAK is still chosen.
  if (has_listed_extension(name, settings.extension_list)) return true;
  return size_bytes == 0 && !settings.keep_zero_byte;
}

bool is_candidate(const dos::DirEntry& entry, const RunSettings& settings) {
  return entry.type == dos::EntryType::kRegular && is_chosen(entry.name, entry.size, settings);
}

std::string screen_text(std::string_view host_name) {
  return screen::screen_cells(host_name, screen::ControlChars::kMarked,
                              screen::MarkWidth::kOnePerCharacter);
}

}  // namespace scrubber
