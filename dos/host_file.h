// Host files that a program reads whole and then replaces (the lister's
// executable): opening one, the facts its replacement keeps, the host's rules
// on writing it, and the folder it lies in. One backend per host
// (dos/posix/host_file.cpp, dos/win32/host_file.cpp).
#pragma once

#include <string>

#include "dos/replace_file.h"

namespace dos {

// Closes a descriptor this header's functions opened.
void close_file(int fd);

// Closes the descriptor (when there is one) on every path out of its scope.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() { close(); }
  // Closes it now (a file open here cannot be replaced on Windows).
  void close() {
    if (fd_ >= 0) close_file(fd_);
    fd_ = -1;
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// Opens an existing file for reading. -1 with errno.
int open_for_reading(const std::string& path);

// Opens an existing file that is to be replaced: for reading and writing, so
// that a file this user may not write is refused here; a running program,
// which cannot be written in place but is replaced all the same, is opened
// for reading. -1 with errno.
int open_for_replacing(const std::string& path);

// The look of the open file that its replacement keeps, and whether it is
// read-only (POSIX: the owner lacks write permission; Windows: the read-only
// attribute). A read-only file is never replaced, whoever runs the program.
// False with errno.
bool file_look(int fd, FileLook& look, bool& read_only);

// 0 when this process may replace the file at `path`: it exists, is not
// read-only and the user may write it (a running program counts as
// writable); else the errno (EACCES for a read-only file).
int may_replace(const std::string& path);

// 0 when new files can be made in the host folder `folder`, else the errno.
int folder_takes_new_files(const std::string& folder);

// The file a path names with its links resolved; the path itself when that
// cannot be found.
std::string real_file_path(const std::string& path);

// The folder of a host path: "." for a bare name, the root for a file in it.
std::string directory_of(const std::string& path);

}  // namespace dos
