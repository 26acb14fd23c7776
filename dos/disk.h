// Disk figures and volume labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dos {

// From the file system's own figures (statvfs): cluster size f_frsize,
// capacity f_blocks * f_frsize, free space f_bavail * f_frsize.
struct DiskFigures {
  uint64_t cluster_bytes = 0;
  uint64_t capacity_bytes = 0;
  uint64_t free_bytes = 0;
};

// nullopt for a drive that does not exist or cannot be read, as DOS answers
// 0xFFFF for an invalid drive.
std::optional<DiskFigures> disk_figures(int drive);

// The drive's volume label: DOSDRIVES's, else the volume's own where the host
// keeps one (Windows); empty when none.
std::string volume_label(int drive);

}  // namespace dos
