// Test helpers: a temporary directory tree that removes itself, and a guard
// that puts the working directory back.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace dos_test {

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dostest.XXXXXX").string();
    // Without its own directory the destructor would remove whatever root_
    // named: a failure ends the test run at once, loudly.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror(("TempTree: cannot make " + pattern).c_str());
      std::abort();
    }
    root_ = std::filesystem::canonical(pattern).string();
  }
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  std::string file(const std::string& relative, const std::string& contents = "") const {
    const std::string full = path(relative);
    std::ofstream(full, std::ios::binary) << contents;
    return full;
  }
  std::string dir(const std::string& relative) const {
    const std::string full = path(relative);
    std::filesystem::create_directories(full);
    return full;
  }
  static std::string read(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static mode_t mode(const std::string& full) {
    struct stat st {};
    return stat(full.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

 private:
  std::string root_;
};

class CwdGuard {
 public:
  CwdGuard() : saved_(std::filesystem::current_path().string()) {}
  ~CwdGuard() {
    if (chdir(saved_.c_str()) != 0) std::abort();
  }
  CwdGuard(const CwdGuard&) = delete;
  CwdGuard& operator=(const CwdGuard&) = delete;

 private:
  std::string saved_;
};

inline std::string cwd() {
  return std::filesystem::current_path().string();
}

}  // namespace dos_test
