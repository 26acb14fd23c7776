// A file's identity on Windows: its volume serial number and file index.
// (The C runtime's stat gives no inode: st_ino is always 0 there.)
#include <windows.h>

#include "dos/identity.h"
#include "dos/win32/nt_open.h"

namespace dos {

std::optional<FileId> file_id(const std::string& host_path) {
  int error = 0;
  HANDLE handle =
      open_relative(kWholePath, host_path, FILE_READ_ATTRIBUTES, 0, Follow::kYes, error);
  if (handle == nullptr) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace dos
