#include "dos/disk.h"

#include "dos/drives.h"
#include "dos/host_disk.h"
#include "dos/host_paths.h"

namespace dos {

std::optional<DiskFigures> disk_figures(int drive) {
  const DriveMapping* mapping = drive_mapping(drive);
  if (mapping == nullptr) return std::nullopt;
  return host_disk_figures(join_host_path(mapping->host_root, {}));
}

std::string volume_label(int drive) {
  const DriveMapping* mapping = drive_mapping(drive);
  return mapping == nullptr ? std::string() : mapping->label;
}

}  // namespace dos
