/*
 * Both queries look the drive number up in the drive table and put their question to the host
 * directory at its root.
 */
#include "dos/disk.h"

#include "dos/drives.h"
#include "dos/host_disk.h"
#include "dos/host_paths.h"

namespace dos {

std::optional<DiskFigures> disk_figures(int drive) {
  const DriveMapping* mapping = drive_mapping(drive);
  if (mapping == nullptr) return std::nullopt;
  // host_root is empty for "/", so the path is built by join_host_path.
  return host_disk_figures(join_host_path(mapping->host_root, {}));
}

std::string volume_label(int drive) {
  const DriveMapping* mapping = drive_mapping(drive);
  if (mapping == nullptr) return {};
  if (!mapping->label.empty()) return mapping->label;
  return host_volume_label(join_host_path(mapping->host_root, {}));
}

}  // namespace dos
