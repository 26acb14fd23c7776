// An open directory: its entries read, deleted and given attributes, always
// relative to its handle, never through a path string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dir_entries.h"
#include "dos/host_dir.h"

namespace dos {

// An open directory of a walk: reads its entries, deletes them and changes
// their attributes, always relative to its handle. Movable, not copyable;
// closes its handle.
class OpenDir {
 public:
  OpenDir() = default;
  // Over an open host directory; closes it at the end when it `owns` it.
  explicit OpenDir(HostDir dir, bool owns = true) : dir_(dir), owns_(owns) {}
  ~OpenDir();
  OpenDir(OpenDir&& other) noexcept;
  OpenDir& operator=(OpenDir&& other) noexcept;
  OpenDir(const OpenDir&) = delete;
  OpenDir& operator=(const OpenDir&) = delete;

  bool is_open() const { return is_open_dir(dir_); }
  HostDir dir() const { return dir_; }

  // The entries as find-first reports them for the pattern and the mask
  // ("*.*" and kAttrEveryEntry for all of them): see read_dir_entries. 0 or the errno of
  // a failed read, which is never taken for the end of the directory.
  int read(std::string_view pattern, uint8_t attr_mask, std::vector<DirEntry>& out,
           const ReadOptions& options = {}) const;

  // Deletes the entry `name` of this directory (a symbolic link is deleted
  // itself, never its target; a directory is never deleted). 0 or the errno
  // (EISDIR for a directory).
  int remove(const std::string& name) const;

  // Sets the DOS attributes of the entry `name` of this directory, on the
  // entry itself: read-only takes the owner's write permission away and its
  // absence gives it back (0 makes a file writable again); hidden, system and
  // archive go to user.DOSATTRIB (on Windows all four are the file system's
  // own). Works on the file opened relative to this
  // directory without following a link: a symbolic link has no attributes of
  // its own and gives ELOOP, so a walk never changes a file outside it. 0 or
  // the errno; on failure the entry keeps the permissions it had.
  int set_attributes(const std::string& name, uint8_t attr) const;

 private:
  HostDir dir_ = kNoDir;
  bool owns_ = true;
};

}  // namespace dos
