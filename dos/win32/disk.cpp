// Disk figures on Windows: capacity and the space the user may still write
// from GetDiskFreeSpaceExW, the cluster from GetDiskFreeSpaceW on the volume's
// root (which alone it takes); the volume's own label.
#include <windows.h>

#include "dos/host_disk.h"
#include "dos/win32/wide.h"

namespace dos {

std::optional<DiskFigures> host_disk_figures(const std::string& host_dir) {
  std::wstring path = long_path(host_dir);
  if (path.back() != L'\\') path += L'\\';
  ULARGE_INTEGER free_to_caller{};
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExW(path.c_str(), &free_to_caller, &total, nullptr)) return std::nullopt;
  std::wstring root(path.size() + 1, L'\0');
  if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
    return std::nullopt;
  }
  DWORD sectors_per_cluster = 0;
  DWORD bytes_per_sector = 0;
  DWORD free_clusters = 0;
  DWORD clusters = 0;
  if (!GetDiskFreeSpaceW(root.c_str(), &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                         &clusters)) {
    return std::nullopt;
  }
  DiskFigures figures;
  figures.cluster_bytes = static_cast<uint64_t>(sectors_per_cluster) * bytes_per_sector;
  figures.capacity_bytes = total.QuadPart;
  figures.free_bytes = free_to_caller.QuadPart;
  return figures;
}

std::string host_volume_label(const std::string& host_dir) {
  std::wstring path = long_path(host_dir);
  if (path.back() != L'\\') path += L'\\';
  std::wstring root(path.size() + 1, L'\0');
  if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) return {};
  wchar_t label[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                             0)) {
    return {};
  }
  return to_utf8(label);
}

}  // namespace dos
