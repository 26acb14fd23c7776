/*
 * Each read runs the slow-disk emulation once per call, before the host listing, and returns the
 * listing's result unchanged.
 */
#include "dos/dir_entries.h"

#include "dos/host_entries.h"
#include "dos/slow_disk.h"

namespace dos {

namespace {
constexpr uint8_t kExclusive = kAttrHidden | kAttrSystem | kAttrDirectory;
}

bool mask_admits(uint8_t attrib, uint8_t attr_mask) {
  // Every exclusive bit of the entry must be in the mask: a hidden directory under a mask of
  // kAttrDirectory alone leaves kAttrHidden over and is refused.
  return (attrib & kExclusive & ~attr_mask) == 0;
}

bool mask_admits_every_entry(uint8_t attr_mask) {
  return (attr_mask & kExclusive) == kExclusive;
}

int read_dir_entries_in_parts(HostDir dir, std::string_view pattern, uint8_t attr_mask,
                              const ReadOptions& options, size_t part_size,
                              const TakeEntries& take) {
  emulate_slow_read();
  return list_entries_in_parts(dir, pattern, attr_mask, options, part_size, take);
}

int read_dir_entries(HostDir dir, std::string_view pattern, uint8_t attr_mask,
                     std::vector<DirEntry>& out, const ReadOptions& options) {
  emulate_slow_read();
  return list_entries(dir, pattern, attr_mask, out, options);
}

}  // namespace dos
