/*
 * Checks that the handle is open, and that a single entry's name is bare, before passing each
 * operation on with the handle.
 */
#include "dos/open_dir.h"

#include <cerrno>
#include <utility>

#include "dos/attributes.h"

namespace dos {

OpenDir::~OpenDir() {
  // A moved-from owner still passes kNoDir here, so close_dir must accept it.
  if (owns_) close_dir(dir_);
}

OpenDir::OpenDir(OpenDir&& other) noexcept
    : dir_(std::exchange(other.dir_, kNoDir)), owns_(other.owns_) {}

OpenDir& OpenDir::operator=(OpenDir&& other) noexcept {
  // Self-assignment would otherwise close the handle and then keep it.
  if (this != &other) {
    if (owns_) close_dir(dir_);
    dir_ = std::exchange(other.dir_, kNoDir);
    owns_ = other.owns_;
  }
  return *this;
}

int OpenDir::read(std::string_view pattern, uint8_t attr_mask, std::vector<DirEntry>& out,
                  const ReadOptions& options) const {
  if (!is_open()) return EBADF;
  return read_dir_entries(dir_, pattern, attr_mask, out, options);
}

int OpenDir::remove(const std::string& name) const {
  if (!is_open()) return EBADF;
  // A path or ".." could reach outside this directory.
  if (!is_entry_name(name)) return EINVAL;
  return remove_entry_at(dir_, name);
}

int OpenDir::set_attributes(const std::string& name, uint8_t attr) const {
  if (!is_open()) return EBADF;
  if (!is_entry_name(name)) return EINVAL;
  return set_attributes_at(dir_, name.c_str(), attr, false);
}

}  // namespace dos
