// Small helpers for host files named by host paths: a descriptor that closes
// itself, and the folder a path's file is in.
#pragma once

#include <unistd.h>

#include <string>

namespace dos {

// Closes the descriptor (when there is one) on every path out of its scope.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// The folder of a host path: "." for a bare name, "/" for a file in the root.
inline std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace dos
