// Names are UTF-8 inside the suite and UTF-16 only at the Win32 calls; host
// paths are given to those calls in their long forms, so that no path length
// limits them.
#pragma once

#include <string>
#include <string_view>

namespace dos {

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

// A host path ("C:\a\b", "\\server\share\a") as the Win32 file calls take
// it past MAX_PATH: "\\?\C:\a\b", "\\?\UNC\server\share\a". Forward slashes
// become backslashes and a relative path is made whole against the working
// directory, for the prefix turns off the calls' own conversions.
std::wstring long_path(std::string_view host_path);

// The same path as the native (NT) calls name it: "\??\C:\a\b".
std::wstring nt_path(std::string_view host_path);

// A path the Win32 calls gave back, without their long-path prefix.
std::string from_long_path(std::wstring_view path);

}  // namespace dos
