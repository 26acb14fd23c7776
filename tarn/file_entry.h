// One listed directory entry, as the directory scan collects it.
#pragma once

#include <cstdint>
#include <string>

namespace tarn {

struct FileEntry {
  uint8_t attrib = 0;     // DOS attribute byte as found
  uint16_t time = 0;      // packed: hours 15-11, minutes 10-5, seconds/2 4-0
  uint16_t date = 0;      // packed: year-1980 15-9, month 8-5, day 4-0
  uint64_t size = 0;      // bytes; 64-bit, so large files show true figures
  uint8_t is_file = 1;    // 0 for a directory, 1 for anything else
  std::string name;       // name part, cut to 8 characters
  std::string ext;        // ".c  ": dot and up to 3 characters blank-padded to 4; "" without one
  std::string full_name;  // the whole name as the file system reports it
  uint16_t color = 0;     // attribute in colour mode (low byte)
};

}  // namespace tarn
