// Test helpers: a temporary directory tree that removes itself, and a guard
// that puts the working directory back. Paths are the host's own: "/" between
// components on POSIX, "\" on Windows, as the DOS layer gives them back.
#pragma once

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace dos_test {

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

class TempTree {
 public:
  TempTree() {
    // Without its own directory the destructor would remove whatever root_
    // named: a failure ends the test run at once, loudly.
    const std::filesystem::path made = make_directory();
    if (made.empty()) {
      std::perror("TempTree: cannot make a temporary directory");
      std::abort();
    }
    root_ = std::filesystem::canonical(made).string();
  }
  ~TempTree() {
#ifdef _WIN32
    remove_tree(L"\\\\?\\" + std::filesystem::u8path(root_).wstring());
#else
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
#endif
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const {
    return root_;
  }
  std::string path(std::string relative) const {
    for (char& c : relative) c = c == '/' ? kSeparator : c;
    return root_ + kSeparator + relative;
  }

  std::string file(const std::string& relative, const std::string& contents = "") const {
    const std::string full = path(relative);
    std::ofstream(std::filesystem::u8path(full), std::ios::binary) << contents;
    return full;
  }
  std::string dir(const std::string& relative) const {
    const std::string full = path(relative);
    std::filesystem::create_directories(std::filesystem::u8path(full));
    return full;
  }
  static std::string read(const std::string& full) {
    std::ifstream in(std::filesystem::u8path(full), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static mode_t mode(const std::string& full) {
    struct stat st {};
    return stat(full.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

 private:
  static std::filesystem::path make_directory() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
    // No mkdtemp: a random name, made only where nothing stands.
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          base / ("dostest." + std::to_string(random() % 1000000000));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) return candidate;
    }
    return {};
#else
    std::string pattern = (base / "dostest.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
#endif
  }

#ifdef _WIN32
  // Read-only files and paths past MAX_PATH included, which the library's
  // own removal leaves behind there.
  static void remove_tree(const std::wstring& path) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring child = path + L"\\" + name;
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        const DWORD kind = found.dwFileAttributes;
        if ((kind & FILE_ATTRIBUTE_DIRECTORY) == 0) {
          DeleteFileW(child.c_str());
        } else if ((kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
          RemoveDirectoryW(child.c_str());  // the link alone, never what it points to
        } else {
          remove_tree(child);
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
  }
#endif

  std::string root_;
};

class CwdGuard {
 public:
  CwdGuard() : saved_(std::filesystem::current_path()) {}
  ~CwdGuard() {
    std::error_code error;
    std::filesystem::current_path(saved_, error);
    if (error) std::abort();
  }
  CwdGuard(const CwdGuard&) = delete;
  CwdGuard& operator=(const CwdGuard&) = delete;

 private:
  std::filesystem::path saved_;
};

inline std::string cwd() {
  return std::filesystem::current_path().string();
}

}  // namespace dos_test
