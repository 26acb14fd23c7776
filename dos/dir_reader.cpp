#include "dos/dir_reader.h"

#include "dos/slow_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <memory>
#include <optional>

#include "dos/attributes.h"
#include "dos/dir_handle.h"
#include "dos/find.h"
#include "dos/pattern.h"

namespace dos {
namespace {

constexpr const char* kDosAttribName = "user.DOSATTRIB";
constexpr uint8_t kStoredBits = kAttrHidden | kAttrSystem | kAttrArchive;

bool mask_admits(uint8_t attrib, uint8_t mask) {
  constexpr uint8_t kExclusive = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (attrib & kExclusive & ~mask) == 0;
}

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
// getxattrat (Linux 6.13) reads an attribute relative to an open directory,
// so a walk does not resolve the whole path of every entry again. Older
// kernels answer ENOSYS and the walk reads by path.
constexpr long kGetxattrat = 464;
struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
ssize_t getxattr_at(int dir_fd, const char* name, char* buffer, size_t size) {
  XattrArgs args{reinterpret_cast<uintptr_t>(buffer), static_cast<uint32_t>(size), 0};
  return static_cast<ssize_t>(
      syscall(kGetxattrat, dir_fd, name, 0, kDosAttribName, &args, sizeof args));
}
bool getxattr_at_available() {
  static const bool available = [] {
    char byte = 0;
    return getxattr_at(AT_FDCWD, "/", &byte, 0) >= 0 || (errno != ENOSYS && errno != EPERM);
  }();
  return available;
}
#else
ssize_t getxattr_at(int, const char*, char*, size_t) {
  errno = ENOSYS;
  return -1;
}
bool getxattr_at_available() {
  return false;
}
#endif

ssize_t getxattr_path(const std::string& path, char* buffer, size_t size) {
#ifdef __APPLE__
  return getxattr(path.c_str(), kDosAttribName, buffer, size, 0, 0);
#else
  return getxattr(path.c_str(), kDosAttribName, buffer, size);
#endif
}

// Reads user.DOSATTRIB of one entry; nullopt when it has none. The value of
// a sound entry is a short text; a longer one is read whole all the same.
class StoredAttributes {
 public:
  StoredAttributes(int dir_fd, const std::string& host_dir)
      : dir_fd_(dir_fd),
        prefix_(host_dir == "/" ? "/" : host_dir + "/"),
        use_at_(getxattr_at_available()) {}

  // `device` is the entry's file system (its target's for a link).
  std::optional<uint8_t> bits(const char* name, uint64_t device) {
    // A file system without user attributes has none to read.
    if (unsupported_ && *unsupported_ == device) return std::nullopt;
    std::string value(32, '\0');
    ssize_t got = read(name, value.data(), value.size());
    if (got < 0 && errno == ERANGE) {
      got = read(name, nullptr, 0);
      if (got < 0) return std::nullopt;
      value.assign(static_cast<size_t>(got), '\0');
      got = read(name, value.data(), value.size());
    }
    if (got < 0) {
      // One entry tells whether its file system can hold user attributes
      // at all; if not, the other entries there are not asked.
      if (errno == ENOTSUP || errno == EOPNOTSUPP) unsupported_ = device;
      return std::nullopt;
    }
    value.resize(static_cast<size_t>(got));
    return parse_dosattrib(value);
  }

 private:
  ssize_t read(const char* name, char* buffer, size_t size) {
    if (use_at_) return getxattr_at(dir_fd_, name, buffer, size);
    return getxattr_path(prefix_ + name, buffer, size);
  }

  int dir_fd_;
  std::string prefix_;
  bool use_at_ = false;
  std::optional<uint64_t> unsupported_;
};

// The names of one open directory in the order the file system gives them.
// On Linux the directory is read with getdents64 into a buffer of its own:
// opendir would also stat the directory, a call per directory that a walk
// over ten thousand of them does not need.
class NameStream {
 public:
  explicit NameStream(const std::string& host_dir) {
#ifdef __linux__
    fd_ = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#else
    dir_.reset(opendir(host_dir.c_str()));
    fd_ = dir_ ? dirfd(dir_.get()) : -1;
#endif
  }
  ~NameStream() {
#ifdef __linux__
    if (fd_ >= 0) close(fd_);
#endif
  }
  NameStream(const NameStream&) = delete;
  NameStream& operator=(const NameStream&) = delete;

  int fd() const {
    return fd_;
  }

  // The next name; null at the end or when the directory cannot be read.
  const char* next() {
#ifdef __linux__
    if (offset_ >= filled_) {
      if (fd_ < 0) return nullptr;
      // Left uninitialised: the kernel fills what it returns.
      if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
      const ssize_t got = getdents64(fd_, buffer_.get(), kBufferSize);
      if (got <= 0) return nullptr;
      filled_ = static_cast<size_t>(got);
      offset_ = 0;
    }
    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_.get() + offset_);
    offset_ += entry->d_reclen;
    return entry->d_name;
#else
    const dirent* entry = dir_ ? readdir(dir_.get()) : nullptr;
    return entry ? entry->d_name : nullptr;
#endif
  }

 private:
  int fd_ = -1;
#ifdef __linux__
  static constexpr size_t kBufferSize = 32 * 1024;
  std::unique_ptr<char[]> buffer_;
  size_t filled_ = 0;
  size_t offset_ = 0;
#else
  DirHandle dir_;
#endif
};

}  // namespace

bool read_host_dir(const std::string& host_dir, std::string_view pattern, uint8_t attr_mask,
                   std::vector<DirEntryFacts>& out) {
  const std::string dir = host_dir.empty() ? "/" : host_dir;
  emulate_slow_read();
  NameStream names(dir);
  const int dir_fd = names.fd();
  if (dir_fd < 0) return false;
  StoredAttributes stored(dir_fd, dir);
  while (const char* found = names.next()) {
    const std::string_view name = found;
    if (name == "." || name == ".." || !matches_pattern(pattern, name)) continue;
    struct stat st {};
    if (fstatat(dir_fd, found, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool is_link = S_ISLNK(st.st_mode);
    // A link counts as what it points to; one that points nowhere keeps its own facts.
    if (is_link) {
      struct stat target {};
      if (fstatat(dir_fd, found, &target, 0) == 0) st = target;
    }
    uint8_t attrib = attributes_from_stat(st, name);
    if (const std::optional<uint8_t> bits = stored.bits(found, static_cast<uint64_t>(st.st_dev))) {
      attrib = static_cast<uint8_t>((attrib & ~kStoredBits) | (*bits & kStoredBits));
    }
    if (!mask_admits(attrib, attr_mask)) continue;
    DirEntryFacts& entry = out.emplace_back();
    entry.name = std::string(name);
    entry.attrib = attrib;
    entry.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    entry.is_link = is_link;
    entry.device = static_cast<uint64_t>(st.st_dev);
    entry.inode = static_cast<uint64_t>(st.st_ino);
  }
  return true;
}

}  // namespace dos
