// Win32 and native error codes as the errno values the shared code expects.
#pragma once

#include <cstdint>

namespace dos {

// The errno for a Win32 error (GetLastError); EIO for one with no match.
int errno_from_win32(uint32_t error);

// The errno for an NTSTATUS that failed.
int errno_from_status(int32_t status);

// The errno for the calling thread's last Win32 error.
int last_errno();

}  // namespace dos
