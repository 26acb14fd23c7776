// Directory descriptors: the walk's primitives on POSIX. Every open is
// relative to an open descriptor, so no path length limits a walk.
#include "dos/host_dir.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dos {
namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

FileId id_of(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

}  // namespace

bool is_open_dir(HostDir dir) {
  return dir >= 0;
}

HostDir open_host_directory(const std::string& host_path) {
  if (host_path.size() < PATH_MAX)
    return open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Too long for one call: a component at a time from the root. Components
  // are followed as a path would follow them; only the length differs.
  int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  size_t at = 0;
  while (fd >= 0 && at < host_path.size()) {
    const size_t slash = host_path.find('/', at);
    const size_t end = slash == std::string::npos ? host_path.size() : slash;
    if (end > at) {
      const std::string part = host_path.substr(at, end - at);
      const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const int saved = errno;
      close(fd);
      errno = saved;
      fd = next;
    }
    at = end + 1;
  }
  return fd;
}

HostDir open_child_dir(HostDir parent, const std::string& name, const FileId& expected,
                       int& error) {
  const int fd = openat(parent, name.c_str(), kDirFlags);
  if (fd < 0) {
    error = errno;
    return kNoDir;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = errno;
    close(fd);
    return kNoDir;
  }
  if (id_of(st) != expected) {
    error = ESTALE;  // another directory moved into its place
    close(fd);
    return kNoDir;
  }
  return fd;
}

HostDir reopen_dir(HostDir dir, int& error) {
  // A new open file description: its own position in the listing.
  const int copy = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) error = errno;
  return copy;
}

bool dir_identity(HostDir dir, FileId& out) {
  struct stat st {};
  if (fstat(dir, &st) != 0) return false;
  out = id_of(st);
  return true;
}

void close_dir(HostDir dir) {
  if (dir >= 0) close(dir);
}

size_t open_dir_budget() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  return std::max<size_t>(16, static_cast<size_t>(limit.rlim_cur) / 4);
}

bool is_entry_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

int remove_entry_at(HostDir dir, const std::string& name) {
  // Without AT_REMOVEDIR a directory is refused (EISDIR), a link removed itself.
  return unlinkat(dir, name.c_str(), 0) == 0 ? 0 : errno;
}

}  // namespace dos
