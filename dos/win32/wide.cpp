#include "dos/win32/wide.h"

#include <windows.h>

namespace dos {

std::wstring to_wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int wanted = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wanted), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wanted);
  return wide;
}

std::string to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int wanted =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(wanted), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), wanted, nullptr, nullptr);
  return utf8;
}

namespace {

// The path with backslashes, and the kind of root it begins with.
std::wstring with_prefix(std::string_view host_path, const wchar_t* prefix) {
  std::wstring path = to_wide(host_path);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  if (path.rfind(L"\\\\?\\", 0) == 0) path.erase(0, 4);  // given in long form already
  if (path.rfind(L"\\\\", 0) == 0) return prefix + std::wstring(L"UNC\\") + path.substr(2);
  // A bare drive ("C:") names its root.
  if (path.size() == 2 && path[1] == L':') path += L'\\';
  // A relative path ("tarn.exe", "\\x", "D:x") is made whole first: the
  // prefix turns off the calls' own resolving of it.
  const bool whole = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
  if (!whole) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size != 0) {
      std::wstring full(size, L'\0');
      const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
      if (length != 0 && length < size) {
        full.resize(length);
        if (full.rfind(L"\\\\", 0) == 0) return prefix + std::wstring(L"UNC\\") + full.substr(2);
        return prefix + full;
      }
    }
  }
  return prefix + path;
}

}  // namespace

std::wstring long_path(std::string_view host_path) {
  return with_prefix(host_path, L"\\\\?\\");
}

std::wstring nt_path(std::string_view host_path) {
  return with_prefix(host_path, L"\\??\\");
}

std::string from_long_path(std::wstring_view path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return "\\\\" + to_utf8(path.substr(8));
  if (path.rfind(L"\\\\?\\", 0) == 0) return to_utf8(path.substr(4));
  return to_utf8(path);
}

}  // namespace dos
