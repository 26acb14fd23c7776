#include "dos/pattern.h"

#include <cstddef>

namespace dos {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtWidth = 3;

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// One part (name or extension) the way DOS compares the blank-padded fields of
// a directory entry: the pattern is widened ("*" becomes "?" to the end of the
// field) and a "?" also matches a position past the end of the key.
bool part_matches(std::string_view pattern, std::string_view key, std::size_t width) {
  std::string widened;
  for (char c : pattern) {
    if (widened.size() == width) break;
    if (c == '*') {
      widened.append(width - widened.size(), '?');
      break;
    }
    widened.push_back(c);
  }
  for (std::size_t i = 0; i < width; ++i) {
    const bool pattern_ended = i >= widened.size();
    const bool key_ended = i >= key.size();
    if (!pattern_ended && widened[i] == '?') continue;
    if (pattern_ended) return key_ended;
    if (key_ended || lower_ascii(widened[i]) != lower_ascii(key[i])) return false;
  }
  return true;
}

}  // namespace

NameKey name_key(std::string_view host_name) {
  if (host_name == "." || host_name == "..") return {std::string(host_name), ""};
  const std::size_t dot = host_name.rfind('.');
  if (dot == std::string_view::npos) return {std::string(host_name.substr(0, kNameWidth)), ""};
  return {std::string(host_name.substr(0, dot).substr(0, kNameWidth)),
          std::string(host_name.substr(dot + 1).substr(0, kExtWidth))};
}

bool has_wildcards(std::string_view text) {
  return text.find_first_of("?*") != std::string_view::npos;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

bool matches_pattern(std::string_view pattern, std::string_view name) {
  // A literal name compares whole: cutting it to 8.3 would let "longname1.txt"
  // find "longname2.txt" as well, which no user typing a name means.
  if (!has_wildcards(pattern)) return equal_ignoring_case(pattern, name);
  const NameKey key = name_key(name);
  const std::size_t dot = pattern.rfind('.');
  if (dot == std::string_view::npos) {
    return key.ext.empty() && part_matches(pattern, key.name, kNameWidth);
  }
  return part_matches(pattern.substr(0, dot), key.name, kNameWidth) &&
         part_matches(pattern.substr(dot + 1), key.ext, kExtWidth);
}

}  // namespace dos
