// Host paths on Windows: "C:\a\b" (or "\\server\share\a"), "\" between
// components ("/" read as one too), names compared without regard to case as
// the file system compares them, and the system's own drives.
#include <windows.h>

#include <cwctype>

#include "dos/host_dir.h"
#include "dos/host_paths.h"
#include "dos/win32/wide.h"

namespace dos {
namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool is_drive_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char upper_ascii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal as the file system compares names: Unicode, ignoring case.
bool same_name(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// A path in the short form the Win32 calls take, or the long form past it.
std::wstring call_path(const std::string& path) {
  if (path.size() < MAX_PATH - 12) {
    std::wstring wide = to_wide(path);
    for (wchar_t& c : wide) {
      if (c == L'/') c = L'\\';
    }
    return wide;
  }
  return long_path(path);
}

}  // namespace

std::vector<std::string> split_host_path(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !is_separator(path[i])) continue;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

std::string join_host_path(const std::string& root, const std::vector<std::string>& components) {
  std::string path = root;
  for (const std::string& c : components) path += "\\" + c;
  // A drive's root alone is "C:\" (bare "C:" would name its current directory).
  if (path.size() == 2 && path[1] == ':') path += "\\";
  return path;
}

std::optional<std::string> normalise_host_root(std::string_view path) {
  if (path.rfind("\\\\?\\", 0) == 0) path.remove_prefix(4);
  std::string root;
  if (path.size() >= 2 && is_drive_letter(path[0]) && path[1] == ':' &&
      (path.size() == 2 || is_separator(path[2]))) {
    root = {upper_ascii(path[0]), ':'};
    path.remove_prefix(2);
  } else if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    // A share: its server and share name are the root.
    std::vector<std::string> parts = split_host_path(path);
    if (parts.size() < 2) return std::nullopt;
    root = "\\\\" + parts[0] + "\\" + parts[1];
    path.remove_prefix(std::min(path.size(), 2 + parts[0].size() + 1 + parts[1].size()));
  } else {
    return std::nullopt;
  }
  for (const std::string& c : split_host_path(path)) root += "\\" + c;
  return root;
}

bool root_holds(const std::string& root, std::string_view path) {
  const std::wstring wide_root = to_wide(root);
  const std::wstring wide_path = to_wide(path);
  if (wide_path.size() < wide_root.size()) return false;
  if (!same_name(std::wstring_view(wide_path).substr(0, wide_root.size()), wide_root)) {
    return false;
  }
  return wide_path.size() == wide_root.size() || wide_path[wide_root.size()] == L'\\' ||
         wide_path[wide_root.size()] == L'/';
}

std::string canonical_root(const std::string& root) {
  // The working directory keeps the names it was reached by (a junction or a
  // substituted drive is not resolved in it), so the roots keep theirs too.
  return root;
}

std::optional<std::string> host_working_directory() {
  // A working directory is held open by the process: it always exists.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return std::string();
  std::wstring path(size, L'\0');
  const DWORD got = GetCurrentDirectoryW(size, path.data());
  if (got == 0 || got >= size) return std::string();
  path.resize(got);
  return from_long_path(path);
}

std::optional<std::string> lookup_component(const std::string& dir, const std::string& name) {
  // Wildcards would match other names; no name holds them.
  if (name.find_first_of("*?<>\"|\\/:") != std::string::npos) return std::nullopt;
  std::string path = dir;
  if (path.empty() || !is_separator(path.back())) path += '\\';
  path += name;
  // The file system finds the name without regard to case and gives back its
  // own spelling (also for a short name: the long one).
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(long_path(path).c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return to_utf8(found.cFileName);
}

bool change_host_directory(const std::string& host) {
  return SetCurrentDirectoryW(call_path(host).c_str()) != 0;
}

std::vector<DriveMapping> host_drives() {
  std::vector<DriveMapping> drives;
  const DWORD present = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((present & (1u << i)) == 0) continue;
    const char letter = static_cast<char>('A' + i);
    drives.push_back(DriveMapping{letter, std::string{letter, ':'}, ""});
  }
  return drives;
}

}  // namespace dos
