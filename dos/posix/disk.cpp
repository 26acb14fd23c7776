// Disk figures on POSIX: the file system's own (statvfs), as df shows them;
// no volume label.
#include <sys/statvfs.h>

#include "dos/host_disk.h"

namespace dos {

std::optional<DiskFigures> host_disk_figures(const std::string& host_dir) {
  struct statvfs figures {};
  if (statvfs(host_dir.c_str(), &figures) != 0) return std::nullopt;
  DiskFigures result;
  result.cluster_bytes = static_cast<uint64_t>(figures.f_frsize);
  result.capacity_bytes = static_cast<uint64_t>(figures.f_blocks) * figures.f_frsize;
  result.free_bytes = static_cast<uint64_t>(figures.f_bavail) * figures.f_frsize;
  return result;
}

// POSIX file systems keep no label a program can read without privileges:
// labels come from DOSDRIVES alone.
std::string host_volume_label(const std::string&) {
  return {};
}

}  // namespace dos
