// Disk figures and the volume label of the file system holding a host directory.
#pragma once

#include <optional>
#include <string>

#include "dos/disk.h"

namespace dos {

// The figures of the file system of `host_dir`; nullopt when it cannot be read.
std::optional<DiskFigures> host_disk_figures(const std::string& host_dir);

// The label of the volume that holds `host_dir`, as the host keeps it; empty
// when it has none or keeps none (POSIX file systems).
std::string host_volume_label(const std::string& host_dir);

}  // namespace dos
