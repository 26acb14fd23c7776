#include "dos/open_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "dos/attributes.h"

namespace dos {

OpenDir::~OpenDir() {
  if (fd_ >= 0 && owns_) close(fd_);
}

OpenDir::OpenDir(OpenDir&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), owns_(other.owns_) {}

OpenDir& OpenDir::operator=(OpenDir&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0 && owns_) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    owns_ = other.owns_;
  }
  return *this;
}

int OpenDir::read(std::string_view pattern, uint8_t attr_mask, std::vector<DirEntry>& out,
                  const ReadOptions& options) const {
  if (fd_ < 0) return EBADF;
  return read_dir_entries(fd_, pattern, attr_mask, out, options);
}

namespace {
// A bare name of this directory: no separator, not "." or "..".
bool is_entry_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}
}  // namespace

int OpenDir::remove(const std::string& name) const {
  if (fd_ < 0) return EBADF;
  if (!is_entry_name(name)) return EINVAL;
  // Without AT_REMOVEDIR a directory is refused (EISDIR), a link removed itself.
  return unlinkat(fd_, name.c_str(), 0) == 0 ? 0 : errno;
}

int OpenDir::set_attributes(const std::string& name, uint8_t attr) const {
  if (fd_ < 0) return EBADF;
  if (!is_entry_name(name)) return EINVAL;
  return set_attributes_at(fd_, name.c_str(), attr, false);
}

}  // namespace dos
