// A lean directory read for walks over whole trees: the entries find-first
// would report for a pattern and an attribute mask, read through the open
// directory itself, so that no DOS path is resolved again for every
// directory and no date is packed that the walk does not show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// One entry as find-first reports it, without its date and time.
struct DirEntryFacts {
  std::string name;  // the host name, case kept
  uint8_t attrib = 0;
  uint64_t size = 0;     // 0 for anything but a regular file
  bool is_link = false;  // a symbolic link: attributes, size and identity are its target's
  uint64_t device = 0;
  uint64_t inode = 0;
};

// Appends to `out` the entries of the host directory `host_dir` that match
// the DOS pattern and that the attribute mask admits (hidden, system and
// directory entries only when their bit is in the mask), in the order the
// file system returns them. "." and ".." are never reported. Attributes are
// find-first's, user.DOSATTRIB included. False when the directory cannot be
// read; entries that vanish while it is read are left out.
bool read_host_dir(const std::string& host_dir, std::string_view pattern, uint8_t attr_mask,
                   std::vector<DirEntryFacts>& out);

}  // namespace dos
