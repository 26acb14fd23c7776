// UTF-8 text on its way to a Windows console, which shows UTF-16: where a
// write may end without cutting a character, and the conversion.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace screen {

// How many bytes at the start of `bytes` end on a whole UTF-8 character: a
// sequence cut off at the end waits for the rest in the next write.
inline size_t whole_characters(std::string_view bytes) {
  const size_t size = bytes.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    size_t needed = 1;
    if ((byte & 0xE0) == 0xC0) needed = 2;
    if ((byte & 0xF0) == 0xE0) needed = 3;
    if ((byte & 0xF8) == 0xF0) needed = 4;
    return needed > back ? size - back : size;
  }
  return size;
}

// The UTF-16 form of UTF-8 text.
inline std::wstring to_utf16(std::string_view text) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), length);
  return out;
}

}  // namespace screen
