// DOS wildcard matching against the 8.3 key of a host name.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The 8.3 key of a host name: the part before the last dot cut to 8
// characters and the part after it cut to 3, case kept. A name without a dot
// has an empty extension; "." and ".." are names without an extension, as DOS
// gives them; ".profile" has an empty name part and the extension "pro".
struct NameKey {
  std::string name;
  std::string ext;
};
NameKey name_key(std::string_view host_name);

// True when `name` matches the DOS pattern against its 8.3 key, ignoring case:
// "?" matches one character or the end of the part, "*" the rest of the part,
// a pattern without a dot matches only names without an extension. A pattern
// without "?" or "*" names one file: it matches the whole name, ignoring case.
bool matches_pattern(std::string_view pattern, std::string_view name);

// True when the text holds "?" or "*".
bool has_wildcards(std::string_view text);

// ASCII case-insensitive equality; bytes above 0x7F compare exactly.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace dos
