#include "dos/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>

namespace dos {

namespace {

// Holds back the signals that end a program while the replacement is under
// way, so that no interruption can leave the temporary file behind; they are
// delivered when the guard ends. A file-size limit is ignored meanwhile, so
// that a write past it fails with EFBIG and is cleaned up like any other.
class InterruptionsDeferred {
 public:
  InterruptionsDeferred() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &old_mask_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &old_xfsz_);
  }
  ~InterruptionsDeferred() {
    ::sigaction(SIGXFSZ, &old_xfsz_, nullptr);
    ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  InterruptionsDeferred(const InterruptionsDeferred&) = delete;
  InterruptionsDeferred& operator=(const InterruptionsDeferred&) = delete;

 private:
  sigset_t old_mask_{};
  struct sigaction old_xfsz_ {};
};

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int write_all(int fd, std::span<const uint8_t> data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    data = data.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

// The owner where the process may give it: root may give any; others may
// give a group they belong to, and their own user id changes nothing.
void give_owner(int fd, const FileLook& look) {
  if (::fchown(fd, look.uid, look.gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), look.gid);
}

// A new file beside `target`, named ".<name>.<random>", created with
// permissions 0666 that the kernel narrows by the umask: the umask is never
// changed to learn it, which other threads could see. -1 with errno on failure.
int create_temporary(const std::string& target, std::string& temporary) {
  const std::string stem = directory_of(target) + "/." + base_name(target) + ".";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    temporary = stem + suffix;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Copies user.DOSATTRIB of `from` to the open file `to_fd`, so that a rewrite
// keeps the hidden, system and archive bits. 0 when there is none to copy,
// else 0 or the error number.
int copy_dos_attributes(const std::string& from, int to_fd) {
  constexpr const char* kName = "user.DOSATTRIB";
  char value[256];
#ifdef __APPLE__
  const ssize_t got = ::getxattr(from.c_str(), kName, value, sizeof value, 0, 0);
#else
  const ssize_t got = ::getxattr(from.c_str(), kName, value, sizeof value);
#endif
  if (got < 0) {
    const bool none =
        errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOENT;
    return none ? 0 : errno;
  }
#ifdef __APPLE__
  const int set = ::fsetxattr(to_fd, kName, value, static_cast<size_t>(got), 0, 0);
#else
  const int set = ::fsetxattr(to_fd, kName, value, static_cast<size_t>(got), 0);
#endif
  return set == 0 ? 0 : errno;
}

// Writes, flushes and dresses the temporary file; 0 or the error number.
int fill_temporary(int fd, std::span<const uint8_t> data, const FileLook& look,
                   const std::string& target) {
  if (int error = write_all(fd, data)) return error;
  give_owner(fd, look);
  // After the owner: a change of owner clears the set-user-id bits.
  if (look.mode && ::fchmod(fd, *look.mode & 07777) != 0) return errno;
  if (int error = copy_dos_attributes(target, fd)) return error;
  return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

ReplaceResult replace_file(const std::string& target, std::span<const uint8_t> data,
                           const FileLook& look) {
  InterruptionsDeferred deferred;
  const std::string directory = directory_of(target);
  std::string temporary;
  const int fd = create_temporary(target, temporary);
  if (fd < 0) return {errno, false};
  ReplaceResult result{fill_temporary(fd, data, look, target), false};
  if (::close(fd) != 0 && result.error == 0) result.error = errno;
  if (result.error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
    result = {errno, true};
  }
  if (result.error != 0) {
    ::unlink(temporary.c_str());
    return result;
  }
  // The rename itself lasts only once the directory is on disk too.
  const int dir_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    (void)::fsync(dir_fd);
    ::close(dir_fd);
  }
  return {};
}

int rename_no_replace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Without the flag (another system, or a file system that lacks it): a hard
  // link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

int remove_file(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

}  // namespace dos
