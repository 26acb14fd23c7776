// Attributes on POSIX: the owner's write permission and user.DOSATTRIB.
#include "dos/attributes.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/attribute_bits.h"
#include "dos/posix/host_attributes.h"

namespace dos {
namespace {

constexpr const char* kDosAttribName = "user.DOSATTRIB";
constexpr uint8_t kStoredBits = kStoredAttributeBits;

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

uint8_t attributes_from_stat(const struct stat& st, std::string_view name) {
  uint8_t attr = 0;
  if (S_ISDIR(st.st_mode)) {
    attr |= kAttrDirectory;
  } else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
    // A link's own facts reach here only when its target cannot be reached
    // (missing, a loop, no permission): it is then a file of its own size.
    attr |= kAttrArchive;
  } else {
    attr |= kAttrSystem;
  }
  if ((st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= kAttrHidden;
  return attr;
}

namespace {

// An entry opened to have its attributes changed: for reading where the
// owner may read it, else as a bare reference (O_PATH), which the calls below
// reach through its /proc/self/fd entry.
class AttributeTarget {
 public:
  AttributeTarget(int dir_fd, const char* name, bool follow) {
    const int nofollow = follow ? 0 : O_NOFOLLOW;
    fd_ = openat(dir_fd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | nofollow);
#ifdef O_PATH
    if (fd_ < 0 && errno == EACCES) {
      fd_ = openat(dir_fd, name, O_PATH | O_CLOEXEC | nofollow);
      if (fd_ >= 0) proc_ = "/proc/self/fd/" + std::to_string(fd_);
    }
#endif
  }
  ~AttributeTarget() {
    if (fd_ >= 0) close(fd_);
  }
  AttributeTarget(const AttributeTarget&) = delete;
  AttributeTarget& operator=(const AttributeTarget&) = delete;

  bool is_open() const {
    return fd_ >= 0;
  }
  int stat(struct stat& st) const {
    return fstat(fd_, &st);
  }
  int chmod(mode_t mode) const {
    return proc_.empty() ? fchmod(fd_, mode) : ::chmod(proc_.c_str(), mode);
  }
  bool has_dosattrib() const {
#ifdef __APPLE__
    return fgetxattr(fd_, kDosAttribName, nullptr, 0, 0, 0) >= 0;
#else
    if (proc_.empty()) return fgetxattr(fd_, kDosAttribName, nullptr, 0) >= 0;
    return getxattr(proc_.c_str(), kDosAttribName, nullptr, 0) >= 0;
#endif
  }
  int write_dosattrib(const char* text) const {
#ifdef __APPLE__
    return fsetxattr(fd_, kDosAttribName, text, std::strlen(text), 0, 0);
#else
    if (proc_.empty()) return fsetxattr(fd_, kDosAttribName, text, std::strlen(text), 0);
    return setxattr(proc_.c_str(), kDosAttribName, text, std::strlen(text), 0);
#endif
  }

 private:
  int fd_ = -1;
  std::string proc_;
};

}  // namespace

int set_attributes_at(int dir_fd, const char* name, uint8_t attr, bool follow) {
  const AttributeTarget target(dir_fd, name, follow);
  if (!target.is_open()) return errno;
  struct stat st {};
  if (target.stat(st) != 0) return errno;
  // A link opened as itself has no attributes of its own to change.
  if (S_ISLNK(st.st_mode)) return ELOOP;

  const mode_t mode = st.st_mode & 07777;
  const mode_t wanted = (attr & kAttrReadOnly) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
  // Without write permission even the owner may not set a user attribute, so
  // write permission is given before the attribute is stored and taken after.
  const bool gives_write = (wanted & S_IWUSR) != 0 && (mode & S_IWUSR) == 0;
  if (gives_write && target.chmod(wanted) != 0) return errno;

  const uint8_t natural = attributes_from_stat(st, base_name(name)) & kStoredBits;
  const uint8_t requested = attr & kStoredBits;
  // A file whose wanted bits are what the host gives anyway needs no attribute.
  if (target.has_dosattrib() || requested != natural) {
    const uint8_t full = static_cast<uint8_t>(requested | (attr & kAttrReadOnly) |
                                              (S_ISDIR(st.st_mode) ? kAttrDirectory : 0));
    char text[8];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(full));
    if (target.write_dosattrib(text) != 0) {
      const int error = errno;
      // The entry keeps the permissions it had: a failure changes nothing.
      if (gives_write) target.chmod(mode);
      return error;
    }
  }

  if (!gives_write && wanted != mode && target.chmod(wanted) != 0) return errno;
  return 0;
}

}  // namespace dos
