// Reading a lister executable whole and finding its settings block, for the
// setup and transfer programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace settings {

enum class ImageStatus {
  kOk,
  kTooLarge,   // the file is longer than the bound
  kShortRead,  // fewer bytes came than the file's length
  kNoMarker,   // read whole, but no settings block in it
};

struct ExeImage {
  ImageStatus status = ImageStatus::kOk;
  std::vector<uint8_t> bytes;  // the whole file when kOk or kNoMarker
  uint64_t length = 0;         // the file's length, also when it is too large
  std::size_t body = 0;        // offset of the block body when kOk
  int error_number = 0;        // for kShortRead: the read's error, 0 when it merely came up short
};

// Reads the open file from its start: its length, then every byte, then the
// block. Files longer than `max_bytes` are refused before anything is read.
// Throws std::bad_alloc when the image does not fit in memory.
ExeImage read_exe_image(int fd, uint64_t max_bytes);

}  // namespace settings
