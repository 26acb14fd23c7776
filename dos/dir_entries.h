// The one directory reader of the DOS layer: the entries of an open host
// directory as find-first reports them. Find-first, the tree walk and the
// cleanup walk all read through here, so a name, an attribute byte, a size
// or a date can never differ between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/attribute_bits.h"
#include "dos/host_dir.h"

namespace dos {

// What an entry is; a symbolic link is what it points to (kOther when it
// points nowhere, or at a device, fifo or socket).
enum class EntryType : uint8_t { kRegular, kDirectory, kOther };

// One entry as find-first reports it.
struct DirEntry {
  uint8_t attrib = 0;
  uint16_t time = 0;  // packed: hours 15-11, minutes 10-5, seconds/2 4-0
  uint16_t date = 0;  // packed: year-1980 15-9, month 8-5, day 4-0
  // The entry's own bytes: a regular file's size, a symbolic link's own length
  // (as ls -l and du give it, never its target's), 0 for a directory and for
  // devices, fifos and sockets.
  uint64_t size = 0;
  std::string name;  // the host's long name, case kept ("." and ".." as DOS gives them)
  EntryType type = EntryType::kOther;
  // A symbolic link: its attributes, type and date are its target's; its size
  // and identity are its own. Walks never enter a link to a directory.
  bool is_link = false;
  // The entry's own identity (the link's, not its target's, for a link) and
  // its count of hard links, so that sums can count each file once.
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t links = 1;
};

// Hidden, system and directory entries are found only when the mask asks for
// them; ordinary, read-only and archive entries always are.
bool mask_admits(uint8_t attrib, uint8_t attr_mask);
// True when the mask admits every entry whatever its attribute bits.
bool mask_admits_every_entry(uint8_t attr_mask);

struct ReadOptions {
  bool with_dates = true;  // false: date and time stay 0 (walks that show none)
  unsigned threads = 1;    // large directories are shared out among this many threads
  // The directory may have been read before: the read starts over from the
  // first entry. A walk that has just opened it says false and spares a call.
  bool rewind = true;
  // false: the caller uses no attribute bit of what it reads. Where the mask
  // admits every entry whatever its bits, user.DOSATTRIB is then not read
  // (a system call per entry on POSIX) and the bits are the host's own; a
  // mask that leaves hidden or system entries out still reads it, for the
  // stored bits decide what the mask admits.
  bool attributes = true;
};

// Appends to `out` the entries of the open directory `dir` whose names
// match the DOS pattern and that the attribute mask admits, in the order the
// file system returns them; "." and ".." are never reported. Every fact is
// read relative to `dir`, so no path length limits the read. Returns 0, or
// the errno of a read of the directory that failed (the entries read before
// it stay in `out`, but the listing is incomplete). Entries that vanish while
// the directory is read are left out.
int read_dir_entries(HostDir dir, std::string_view pattern, uint8_t attr_mask,
                     std::vector<DirEntry>& out, const ReadOptions& options = {});

// The same read in parts of at most `part_size` entries, for a walk that
// needs no whole listing at once (a directory of a hundred thousand files
// then never lies in memory whole): `take` receives each part in the order
// found and may keep or move its entries; `last` is true for the final part
// (possibly empty), which always comes, once, with `error` the errno of a
// failed read (0 when the directory was read whole). The facts are read in
// the calling thread. Returns that same errno.
using TakeEntries = std::function<void(std::vector<DirEntry>& part, bool last, int error)>;
int read_dir_entries_in_parts(HostDir dir, std::string_view pattern, uint8_t attr_mask,
                              const ReadOptions& options, size_t part_size,
                              const TakeEntries& take);

// The facts of the one entry `name` of the open directory (any name, "." and
// ".." included, no pattern or mask applied; with kWholePath, `name` is a
// whole host path). False when it does not exist.
bool read_entry(HostDir dir, const char* name, DirEntry& out, bool with_dates = true);

}  // namespace dos
