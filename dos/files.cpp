#include "dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "dos/drives.h"

namespace dos {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// The host path of a DOS path; errno ENOENT for a drive that does not exist.
std::optional<std::string> resolve_host(std::string_view dos_path) {
  std::optional<std::string> host = host_path(dos_path);
  if (!host) errno = ENOENT;
  return host;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_component(std::string_view dos_path) {
  const std::size_t cut = dos_path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1));
}

// Keeps errno across the clean-up calls of a failure path.
class ErrnoKeeper {
 public:
  ErrnoKeeper() : saved_(errno) {}
  ~ErrnoKeeper() { errno = saved_; }
  ErrnoKeeper(const ErrnoKeeper&) = delete;
  ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

 private:
  int saved_;
};

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A new file beside `target`, named ".<name>.<random>", created with
// permissions 0666 that the kernel narrows by the umask: the umask is never
// changed to learn it, which other threads could see. -1 with errno on failure.
int create_temp_beside(const std::string& target, std::string& temp) {
  const std::string stem = directory_of(target) + "/." + target.substr(target.rfind('/') + 1) + ".";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    temp = stem + suffix;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Copies user.DOSATTRIB of `from` to the open file `to_fd`, so that a rewrite
// keeps the hidden, system and archive bits. False, with errno, when the
// attribute exists but cannot be copied.
bool copy_dosattrib(const std::string& from, int to_fd) {
  constexpr const char* kName = "user.DOSATTRIB";
  char value[256];
#ifdef __APPLE__
  const ssize_t got = getxattr(from.c_str(), kName, value, sizeof value, 0, 0);
#else
  const ssize_t got = getxattr(from.c_str(), kName, value, sizeof value);
#endif
  if (got < 0)
    return errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOENT;
#ifdef __APPLE__
  return fsetxattr(to_fd, kName, value, static_cast<size_t>(got), 0, 0) == 0;
#else
  return fsetxattr(to_fd, kName, value, static_cast<size_t>(got), 0) == 0;
#endif
}

// Where a rewrite must go: a symbolic link's target, else the path itself.
std::string rewrite_target(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

}  // namespace

bool file_exists(std::string_view dos_path) {
  const std::optional<std::string> host = resolve_host(dos_path);
  struct stat st {};
  return host && lstat(host->c_str(), &st) == 0;
}

std::optional<uint64_t> file_size(std::string_view dos_path) {
  const std::optional<std::string> host = resolve_host(dos_path);
  struct stat st {};
  if (!host || stat(host->c_str(), &st) != 0) return std::nullopt;
  return S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
}

bool delete_file(std::string_view dos_path) {
  const std::optional<std::string> host = resolve_host(dos_path);
  if (!host) return false;
  struct stat st {};
  if (lstat(host->c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  // A link's own permission bits mean nothing; a file's owner-write bit is
  // its read-only attribute.
  if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return false;
  }
  return unlink(host->c_str()) == 0;
}

bool rename_file(std::string_view from, std::string_view to, RenameMode mode) {
  const std::optional<std::string> source = resolve_host(from);
  std::optional<ResolvedPath> target = resolve_path(to);
  if (!source || !target) {
    errno = ENOENT;
    return false;
  }
  std::string target_path = target->host;
  if (target->found && target_path == *source) {
    // The target found the source itself by ignoring case: a change of case.
    target_path = directory_of(target_path) + "/" + last_component(to);
    if (target_path == *source) return true;
  } else if (mode == RenameMode::kFailIfExists) {
    // One step: the target is checked and taken by the kernel at once.
    if (renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target_path.c_str(), RENAME_NOREPLACE) ==
        0) {
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot do it in one step: checked, then renamed.
    if (target->found) {
      errno = EEXIST;
      return false;
    }
  }
  return rename(source->c_str(), target_path.c_str()) == 0;
}

ReadResult read_whole_file(std::string_view dos_path, uint64_t max_bytes) {
  ReadResult result;
  const std::optional<std::string> host = resolve_host(dos_path);
  if (!host) {
    result.error_number = errno;
    return result;
  }
  // Not blocking: a fifo named by mistake must not wait for a writer forever.
  const int fd = open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.error_number = errno;
    return result;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    result.error_number = errno;
    close(fd);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error_number = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return result;
  }
  result.size_bytes = static_cast<uint64_t>(st.st_size);
  if (result.size_bytes > max_bytes) {
    result.status = ReadStatus::kTooLarge;
    close(fd);
    return result;
  }
  // The file may grow while it is read: the bound holds for what is read.
  std::size_t filled = 0;
  result.data.resize(static_cast<std::size_t>(result.size_bytes));
  for (;;) {
    const uint64_t room = max_bytes - filled;
    const std::size_t want = room >= kReadChunk ? kReadChunk : static_cast<std::size_t>(room + 1);
    if (result.data.size() < filled + want) result.data.resize(filled + want);
    const ssize_t got = read(fd, result.data.data() + filled, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.status = ReadStatus::kReadFailed;
      result.error_number = errno;
      result.data.clear();
      close(fd);
      return result;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (filled > max_bytes) {
      result.status = ReadStatus::kTooLarge;
      result.size_bytes = filled;
      result.data.clear();
      close(fd);
      return result;
    }
  }
  close(fd);
  result.data.resize(filled);
  result.size_bytes = filled;
  result.status = ReadStatus::kOk;
  return result;
}

bool write_whole_file(std::string_view dos_path, std::string_view data) {
  const std::optional<std::string> host = resolve_host(dos_path);
  if (!host) return false;
  const std::string target = rewrite_target(*host);

  std::optional<mode_t> mode;  // the old file's; a new one keeps what the umask gives
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return false;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
      errno = EACCES;
      return false;
    }
    mode = st.st_mode & 07777;
  }

  const std::string directory = directory_of(target);
  std::string temp;
  const int fd = create_temp_beside(target, temp);
  if (fd < 0) return false;
  const bool written = write_all(fd, data) && fsync(fd) == 0 &&
                       (!mode || (fchmod(fd, *mode) == 0 && copy_dosattrib(target, fd)));
  if (!written) {
    ErrnoKeeper keep;
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  if (close(fd) != 0 || rename(temp.c_str(), target.c_str()) != 0) {
    ErrnoKeeper keep;
    unlink(temp.c_str());
    return false;
  }
  // The rename itself lasts only once the directory is on disk too.
  const int dir_fd = open(directory.c_str(), O_RDONLY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return true;
}

}  // namespace dos
