// The backend's half of the directory reader: listing an open directory with
// every entry's facts, the facts of one entry, and setting attributes. The
// rules every host shares (patterns, the attribute mask) come from
// dir_entries.h and pattern.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dos/dir_entries.h"
#include "dos/host_dir.h"

namespace dos {

// Appends the entries of `dir` whose names the pattern matches and that the
// mask admits, in the order the file system returns them; "." and ".." never.
// 0 or the errno of a failed read (the entries before it stay in `out`).
int list_entries(HostDir dir, std::string_view pattern, uint8_t attr_mask,
                 std::vector<DirEntry>& out, const ReadOptions& options);

// The same in parts, as read_dir_entries_in_parts hands them over.
int list_entries_in_parts(HostDir dir, std::string_view pattern, uint8_t attr_mask,
                          const ReadOptions& options, size_t part_size, const TakeEntries& take);

}  // namespace dos
