// Attributes on Windows: read-only, hidden, system and archive are the file
// system's own, set by handle on the entry opened relative to its directory.
#include <windows.h>

#include <cerrno>

#include "dos/attribute_bits.h"
#include "dos/attributes.h"
#include "dos/win32/errors.h"
#include "dos/win32/nt_open.h"

namespace dos {

int set_attributes_at(HostDir dir, const char* name, uint8_t attr, bool follow) {
  int error = 0;
  HANDLE handle = open_relative(dir, name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0,
                                follow ? Follow::kYes : Follow::kNo, error);
  if (handle == nullptr) return error;
  FILE_BASIC_INFO basic{};
  if (!follow && is_link_handle(handle)) {
    error = ELOOP;  // a link has no attributes of its own to change
  } else if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
    error = last_errno();
  } else {
    constexpr DWORD kDosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    // The host's other bits that a caller may set stay as they are.
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO wanted{};  // times 0: left as they are
    wanted.FileAttributes = (basic.FileAttributes & kKept) | (attr & kDosBits);
    // 0 would mean "leave the attributes alone".
    if (wanted.FileAttributes == 0) wanted.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(handle, FileBasicInfo, &wanted, sizeof wanted)) {
      error = last_errno();
    }
  }
  CloseHandle(handle);
  return error;
}

}  // namespace dos
