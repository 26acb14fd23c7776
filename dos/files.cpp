#include "dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "dos/drives.h"
#include "dos/replace_file.h"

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

  FileLook look;
  look.mode = mode;
  const ReplaceResult done =
      replace_file(target, {reinterpret_cast<const uint8_t*>(data.data()), data.size()}, look);
  if (!done) errno = done.error;
  return static_cast<bool>(done);
}

}  // namespace dos
