/*
 * Opens existing entries through the native call, either by whole path or relative to a directory
 * handle, and answers questions about the handles it yields. The caller owns a returned handle and
 * must close it; failures come back as null plus an errno translated from the native status.
 */
#include "dos/win32/nt_open.h"

#include <winternl.h>

#include "dos/win32/errors.h"
#include "dos/win32/wide.h"

namespace dos {

HANDLE open_relative(HostDir dir, std::string_view name, ACCESS_MASK access, ULONG options,
                     Follow follow, int& error) {
  const bool whole = dir == kWholePath;
  std::wstring wide = whole ? nt_path(name) : to_wide(name);
  UNICODE_STRING object{};
  object.Buffer = wide.data();
  object.Length = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  object.MaximumLength = object.Length;
  // The length field is 16 bits wide, so 32768 UTF-16 units (65536 bytes) would wrap to 0 and name
  // the directory itself. Leaving here keeps the truncated value from being used.
  if (wide.size() * sizeof(wchar_t) > 0xFFFF) {
    error = ENAMETOOLONG;
    return nullptr;
  }
  OBJECT_ATTRIBUTES attributes{};
  // Names are compared as Windows compares them: without regard to case.
  InitializeObjectAttributes(&attributes, &object, OBJ_CASE_INSENSITIVE,
                             whole ? nullptr : static_cast<HANDLE>(dir), nullptr);
  IO_STATUS_BLOCK status_block{};
  HANDLE handle = nullptr;
  // With this option the open stops at the reparse point itself; without it the system goes on to
  // the target.
  const ULONG link_option = follow == Follow::kYes ? 0 : FILE_OPEN_REPARSE_POINT;
  // Backup intent: a directory may be opened for its attributes even where
  // its contents may not be read, as FindFirstFile does.
  const NTSTATUS status = NtCreateFile(
      &handle, access | SYNCHRONIZE, &attributes, &status_block, nullptr, 0,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
      options | link_option | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT, nullptr,
      0);
  if (!NT_SUCCESS(status)) {
    error = errno_from_status(status);
    return nullptr;
  }
  return handle;
}

bool is_link_handle(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return false;
  // Both tests are needed, because reparse points also mark files that stand for themselves; a
  // failed query counts as no link.
  return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         IsReparseTagNameSurrogate(tag.ReparseTag);
}

std::string path_of_handle(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (got == 0) return {};
    if (got < path.size()) {
      path.resize(got);
      return from_long_path(path);
    }
    // When the buffer is too small, `got` is the size needed, so the loop retries with room to
    // spare.
    path.resize(got + 1);
  }
}

}  // namespace dos
