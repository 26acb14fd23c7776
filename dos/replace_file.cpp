#include "dos/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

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

// Writes, flushes and dresses the temporary file; 0 or the error number.
int fill_temporary(int fd, std::span<const uint8_t> data, const FileLook& look) {
  if (int error = write_all(fd, data)) return error;
  if (::fsync(fd) != 0) return errno;
  give_owner(fd, look);
  // After the owner: a change of owner clears the set-user-id bits.
  if (::fchmod(fd, look.mode & 07777) != 0) return errno;
  return 0;
}

}  // namespace

ReplaceResult replace_file(const std::string& target, std::span<const uint8_t> data,
                           const FileLook& look) {
  InterruptionsDeferred deferred;
  const std::string directory = directory_of(target);
  std::string temporary = directory + "/." + base_name(target) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return {errno, false};
  ReplaceResult result{fill_temporary(fd, data, look), false};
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
