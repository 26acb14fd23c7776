#include "dos/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>
#include <string_view>

#include "dos/host_file.h"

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
  static_assert(sizeof(uid_t) == sizeof(uint32_t) && sizeof(gid_t) == sizeof(uint32_t));
  const uid_t uid = static_cast<uid_t>(look.uid);
  const gid_t gid = static_cast<gid_t>(look.gid);
  if (::fchown(fd, uid, gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), gid);
}

// The temporary file's name beside `target`: ".<name>." and eight hexadecimal
// digits.
std::string temporary_prefix(const std::string& target) {
  return "." + base_name(target) + ".";
}

std::string random_suffix(std::random_device& random) {
  char suffix[9];
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
  return suffix;
}

bool is_leftover(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 8 || name.substr(0, prefix.size()) != prefix) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files of earlier saves of `target` that were killed
// between naming their file and renaming it (or that ran where the file
// system has no unnamed files): regular files of our own naming only.
void remove_leftovers(const std::string& target) {
  const int dir_fd = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return;
  DIR* dir = ::fdopendir(dir_fd);
  if (dir == nullptr) {
    ::close(dir_fd);
    return;
  }
  const std::string prefix = temporary_prefix(target);
  while (const dirent* entry = ::readdir(dir)) {
    if (!is_leftover(entry->d_name, prefix)) continue;
    struct stat st {};
    if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      (void)::unlinkat(dir_fd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// A new file in the target's folder that has no name yet, so that nothing
// is left behind if the program is killed while it is written; -1 with errno
// where the file system cannot make one. Created with permissions 0666 that
// the kernel narrows by the umask (the umask is never changed to learn it,
// which other threads could see).
int create_unnamed(const std::string& target) {
#ifdef O_TMPFILE
  return ::open(directory_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)target;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Gives the unnamed file open as `fd` a temporary name beside `target`.
// 0 or the error number.
int name_unnamed(int fd, const std::string& target, std::string& temporary) {
  const std::string stem = directory_of(target) + "/" + temporary_prefix(target);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + random_suffix(random);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// A new file beside `target` with its temporary name from the start, where
// no unnamed file can be made. -1 with errno on failure.
int create_named(const std::string& target, std::string& temporary) {
  const std::string stem = directory_of(target) + "/" + temporary_prefix(target);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + random_suffix(random);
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
  if (look.mode && ::fchmod(fd, static_cast<mode_t>(*look.mode & 07777)) != 0) return errno;
  if (int error = copy_dos_attributes(target, fd)) return error;
  return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

namespace {

void reached(ReplaceStepHook hook, ReplaceStep step) {
  if (hook != nullptr) hook(step);
}

// Writes the new file under a temporary name: unnamed while it is written
// where the file system allows it, named only once it is whole. 0 or the
// error number; `temporary` names the file whenever one was named.
int write_temporary(const std::string& target, std::span<const uint8_t> data, const FileLook& look,
                    ReplaceStepHook hook, std::string& temporary) {
  int fd = create_unnamed(target);
  const bool unnamed = fd >= 0;
  if (!unnamed) fd = create_named(target, temporary);
  if (fd < 0) return errno;
  reached(hook, ReplaceStep::kCreated);
  int error = fill_temporary(fd, data, look, target);
  reached(hook, ReplaceStep::kWritten);
  if (error == 0 && unnamed) {
    error = name_unnamed(fd, target, temporary);
    if (error != 0) {
      // No way to name it (no /proc): write it again under a name.
      ::close(fd);
      temporary.clear();
      fd = create_named(target, temporary);
      if (fd < 0) return errno;
      error = fill_temporary(fd, data, look, target);
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

ReplaceResult replace_file(const std::string& target, std::span<const uint8_t> data,
                           const FileLook& look, ReplaceStepHook hook) {
  InterruptionsDeferred deferred;
  remove_leftovers(target);
  std::string temporary;
  ReplaceResult result{write_temporary(target, data, look, hook, temporary), false};
  if (result.error == 0) {
    reached(hook, ReplaceStep::kNamed);
    if (::rename(temporary.c_str(), target.c_str()) != 0) result = {errno, true};
  }
  if (result.error != 0) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return result;
  }
  // The rename itself lasts only once the directory is on disk too.
  const int dir_fd = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
