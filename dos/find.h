// DOS find-first / find-next over a pattern with an attribute mask.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos/attribute_bits.h"
#include "dos/dir_entries.h"
#include "dos/pattern.h"  // matches_pattern: the rule every search applies

namespace dos {

// One entry as find-first reports it (the layer's one directory reader).
using FoundEntry = DirEntry;

// A search over one directory. Every first() reads the directory afresh.
class FileSearch {
 public:
  FileSearch();
  ~FileSearch();
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  // Starts a search for `dos_pattern` ("c:\\util\\*.c", "*.*", "\\x\\????????.???")
  // with the attribute mask: ordinary, read-only and archive entries always
  // match; hidden, system and directory entries only when their bit is in the
  // mask; a mask of exactly 0x08 finds the volume label. False when nothing
  // matches or the directory cannot be read.
  bool first(std::string_view dos_pattern, uint8_t attr_mask);
  // The next match; false at the end.
  bool next();
  const FoundEntry& entry() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace dos
