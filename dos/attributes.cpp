#include "dos/attributes.h"

#include <sys/types.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>

#include "dos/drives.h"
#include "dos/find.h"

namespace dos {
namespace {

constexpr const char* kDosAttribName = "user.DOSATTRIB";
// The bits user.DOSATTRIB decides; read-only and directory stay the host's.
constexpr uint8_t kStoredBits = kAttrHidden | kAttrSystem | kAttrArchive;

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> read_xattr(const std::string& path, const char* name) {
#ifdef __APPLE__
  ssize_t size = getxattr(path.c_str(), name, nullptr, 0, 0, 0);
#else
  ssize_t size = getxattr(path.c_str(), name, nullptr, 0);
#endif
  if (size < 0) return std::nullopt;
  std::string value(static_cast<std::size_t>(size), '\0');
#ifdef __APPLE__
  size = getxattr(path.c_str(), name, value.data(), value.size(), 0, 0);
#else
  size = getxattr(path.c_str(), name, value.data(), value.size());
#endif
  if (size < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(size));
  return value;
}

bool write_xattr(const std::string& path, const char* name, const std::string& value) {
#ifdef __APPLE__
  return setxattr(path.c_str(), name, value.data(), value.size(), 0, 0) == 0;
#else
  return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
#endif
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

uint8_t attributes_from_stat(const struct stat& st, std::string_view name) {
  uint8_t attr = 0;
  if (S_ISDIR(st.st_mode)) {
    attr |= kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    attr |= kAttrArchive;
  } else {
    attr |= kAttrSystem;
  }
  if ((st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= kAttrHidden;
  return attr;
}

std::optional<uint8_t> parse_dosattrib(std::string_view value) {
  if (value.size() < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) {
    return std::nullopt;
  }
  unsigned long bits = 0;
  std::size_t i = 2;
  for (; i < value.size() && hex_digit(value[i]) >= 0; ++i) {
    bits = ((bits << 4) | static_cast<unsigned long>(hex_digit(value[i]))) & 0xFFFFFFFFUL;
  }
  // Writers end the text with a NUL or nothing; anything else is another form.
  if (i == 2 || (i < value.size() && value[i] != '\0')) return std::nullopt;
  return static_cast<uint8_t>(bits & 0xFF);
}

uint8_t host_attributes(const std::string& host_path, const struct stat& st) {
  uint8_t attr = attributes_from_stat(st, base_name(host_path));
  const std::optional<std::string> stored = read_xattr(host_path, kDosAttribName);
  if (!stored) return attr;
  const std::optional<uint8_t> bits = parse_dosattrib(*stored);
  if (!bits) return attr;
  return static_cast<uint8_t>((attr & ~kStoredBits) | (*bits & kStoredBits));
}

std::optional<uint8_t> get_attributes(std::string_view dos_path) {
  const std::optional<ResolvedPath> resolved = resolve_path(dos_path);
  if (!resolved || !resolved->found) return std::nullopt;
  struct stat st {};
  if (stat(resolved->host.c_str(), &st) != 0 && lstat(resolved->host.c_str(), &st) != 0) {
    return std::nullopt;
  }
  return host_attributes(resolved->host, st);
}

bool set_attributes(std::string_view dos_path, uint8_t attr) {
  const std::optional<ResolvedPath> resolved = resolve_path(dos_path);
  if (!resolved || !resolved->found) {
    errno = ENOENT;
    return false;
  }
  const std::string& path = resolved->host;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;

  const mode_t mode = st.st_mode & 07777;
  const mode_t wanted = (attr & kAttrReadOnly) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
  // Without write permission even the owner may not set a user attribute, so
  // write permission is given before the attribute is stored and taken after.
  const bool gives_write = (wanted & S_IWUSR) != 0 && (mode & S_IWUSR) == 0;
  if (gives_write && chmod(path.c_str(), wanted) != 0) return false;

  const uint8_t natural = attributes_from_stat(st, base_name(path)) & kStoredBits;
  const uint8_t requested = attr & kStoredBits;
  const bool has_stored = read_xattr(path, kDosAttribName).has_value();
  // A file whose wanted bits are what the host gives anyway needs no attribute.
  if (has_stored || requested != natural) {
    const uint8_t full = static_cast<uint8_t>(requested | (attr & kAttrReadOnly) |
                                              (S_ISDIR(st.st_mode) ? kAttrDirectory : 0));
    char text[8];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(full));
    if (!write_xattr(path, kDosAttribName, text)) return false;
  }

  if (!gives_write && wanted != mode && chmod(path.c_str(), wanted) != 0) return false;
  return true;
}

}  // namespace dos
