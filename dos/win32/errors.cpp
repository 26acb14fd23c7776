/*
 * Translates Windows failures into errno values through one table. Native statuses are first
 * turned into Win32 codes and then take the same table, except for two that are picked out
 * beforehand; the thread's last error goes to the table directly.
 */
#include "dos/win32/errors.h"

#include <windows.h>
#include <winternl.h>

#include <cerrno>

#include "dos/host_dir.h"  // ESTALE where the C runtime has none

namespace dos {

// Several codes share one errno, so the result cannot be mapped back: a sharing violation and a
// denied access both give EACCES. The function only returns the value and leaves the global errno
// alone.
int errno_from_win32(uint32_t error) {
  switch (error) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NO_MORE_FILES:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_DELETE_PENDING:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOTSUP;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_OPERATION_ABORTED:
      return ECANCELED;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    default:
      return EIO;
  }
}

int errno_from_status(int32_t status) {
  // Two answers the shared code tells apart that the Win32 codes fold into
  // others (ERROR_DIRECTORY, ERROR_ACCESS_DENIED).
  constexpr int32_t kNotADirectory = static_cast<int32_t>(0xC0000103);
  constexpr int32_t kFileIsADirectory = static_cast<int32_t>(0xC00000BA);
  // These tests must come before the conversion below, after which the distinction is lost: a file
  // that is a directory would come out as EACCES instead of EISDIR.
  if (status == kNotADirectory) return ENOTDIR;
  if (status == kFileIsADirectory) return EISDIR;
  return errno_from_win32(RtlNtStatusToDosError(static_cast<NTSTATUS>(status)));
}

// Call this right after the failing call, since another Win32 call, even a cleanup one, may
// overwrite the thread's last error.
int last_errno() {
  return errno_from_win32(GetLastError());
}

}  // namespace dos
