#include "dos/disk.h"

#include <sys/statvfs.h>

#include "dos/drives.h"

namespace dos {

std::optional<DiskFigures> disk_figures(int drive) {
  const DriveMapping* mapping = drive_mapping(drive);
  if (mapping == nullptr) return std::nullopt;
  const std::string root = mapping->host_root.empty() ? "/" : mapping->host_root;
  struct statvfs figures {};
  if (statvfs(root.c_str(), &figures) != 0) return std::nullopt;
  DiskFigures result;
  result.cluster_bytes = static_cast<uint64_t>(figures.f_frsize);
  result.capacity_bytes = static_cast<uint64_t>(figures.f_blocks) * figures.f_frsize;
  result.free_bytes = static_cast<uint64_t>(figures.f_bavail) * figures.f_frsize;
  return result;
}

std::string volume_label(int drive) {
  const DriveMapping* mapping = drive_mapping(drive);
  return mapping == nullptr ? std::string() : mapping->label;
}

}  // namespace dos
