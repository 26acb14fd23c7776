// Case changes of the letters A to Z only, as the lister applies them to
// arguments and names: every other byte, UTF-8 sequences included, is kept.
#pragma once

#include <string>
#include <string_view>

namespace tarn {

inline char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline void lower_ascii(std::string& text) {
  for (char& c : text) c = ascii_lower(c);
}
inline void upper_ascii(std::string& text) {
  for (char& c : text) c = ascii_upper(c);
}

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace tarn
