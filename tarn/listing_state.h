// What the listing of one group of file specs works with: the drive's
// figures, the file table and its totals.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tarn/file_entry.h"

namespace tarn {

// Figures of the drive being listed. 64-bit: disks beyond 4 GiB are ordinary.
struct DiskInfo {
  uint64_t cluster_size = 0;   // bytes per cluster
  uint64_t disk_capacity = 0;  // bytes
  uint64_t disk_free = 0;      // bytes the user can still write
  std::string volume_name;     // label before its dot, or "not used"
  std::string volume_ext;      // label after its dot, or blanks
};

struct ListingState {
  DiskInfo disk;
  uint64_t list_bytes = 0;  // sum of the listed sizes
  uint64_t list_space = 0;  // the same, each rounded up to whole clusters
  // Entries of the current group; the table holds references, so sorting
  // moves pointers, never entries. No limit on the number of entries.
  std::deque<FileEntry> entries;
  std::vector<FileEntry*> file_table;
  // Plain output goes to a terminal: control characters in names become "?".
  bool out_is_terminal = false;
};

}  // namespace tarn
