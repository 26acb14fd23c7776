// The settings transfer: the settings of the lister in use carried into a new
// release, which then takes the lister's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/replace_file.h"

namespace tarnupd {

struct Transfer {
#ifdef _WIN32
  std::string old_path = "tarn.exe";     // the lister in use, with the user's settings
  std::string new_path = "tarnnew.exe";  // the new release
#else
  std::string old_path = "./tarn";     // the lister in use, with the user's settings
  std::string new_path = "./tarnnew";  // the new release
#endif
  std::vector<uint8_t> source;  // the old file, whole
  std::size_t source_body = 0;
  std::vector<uint8_t> destination;  // the new file, whole; receives the settings
  std::size_t destination_body = 0;
  dos::FileLook destination_look;  // the new file's permission bits and owner
};

// The whole run; returns the exit status: 0 when the new release carries the
// settings under the old name and the new name is gone; otherwise the status
// of the failure after its message (80, 81, 85, 96, 97, 101, 126, 127 with
// both files as they were; 239 without a new file to open; 255 without an
// old one, the new one then renamed; 3 or 255 when the new file could not
// be written or renamed, both files as they were; 2 when standard output
// fails).
int run_transfer(Transfer& transfer);

}  // namespace tarnupd
