// Files to be replaced, on POSIX: opened with descriptors, their mode and
// owner kept, the user's access asked of the kernel.
#include "dos/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace dos {

void close_file(int fd) {
  ::close(fd);
}

int open_for_reading(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

int open_for_replacing(const std::string& path) {
  // A running program cannot be opened for writing in place (ETXTBSY).
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0 || errno != ETXTBSY) return fd;
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

bool file_look(int fd, FileLook& look, bool& read_only) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  look.mode = st.st_mode & 07777;
  look.uid = st.st_uid;
  look.gid = st.st_gid;
  read_only = (st.st_mode & S_IWUSR) == 0;
  return true;
}

int may_replace(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  return errno == ETXTBSY ? 0 : errno;
}

int folder_takes_new_files(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::string real_file_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace dos
