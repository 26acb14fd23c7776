// DOS find-first / find-next over a pattern with an attribute mask.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos/pattern.h"  // matches_pattern: the rule every search applies

namespace dos {

// DOS attribute bits.
enum Attr : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrLabel = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

// One entry as find-first reports it.
struct FoundEntry {
  uint8_t attrib = 0;
  uint16_t time = 0;  // packed: hours 15-11, minutes 10-5, seconds/2 4-0
  uint16_t date = 0;  // packed: year-1980 15-9, month 8-5, day 4-0
  uint64_t size = 0;  // 0 for directories
  std::string name;   // the host's long name, case kept ("." and ".." as DOS gives them)
  // A symbolic link: its attributes, size and date are its target's. Walks over
  // whole trees must not enter a link to a directory.
  bool is_link = false;
  // Which file it is (of the link's target for a link), so that walks over
  // whole trees can stay on one file system and never visit a directory twice.
  uint64_t device = 0;
  uint64_t inode = 0;
};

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
