// Directory handles: the walk's primitives on Windows. A subdirectory is
// opened relative to its parent's handle without following a reparse point,
// and checked against the volume serial and file index its listing gave.
#include "dos/host_dir.h"

#include <windows.h>

#include "dos/win32/errors.h"
#include "dos/win32/nt_open.h"

namespace dos {
namespace {

// What a walk needs of a directory: its listing and its facts.
constexpr ACCESS_MASK kListAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES;

// The class of the extended deletion request (Windows 10 1809), which the
// headers declare only for builds aimed at that version.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

bool handle_identity(HANDLE handle, FileId& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  out.device = info.dwVolumeSerialNumber;
  out.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace

bool is_open_dir(HostDir dir) {
  return dir != kNoDir && dir != kWholePath;
}

HostDir open_host_directory(const std::string& host_path) {
  int error = 0;
  // The native call takes a path of any length: no piecewise open is needed.
  HANDLE handle =
      open_relative(kWholePath, host_path, kListAccess, FILE_DIRECTORY_FILE, Follow::kYes, error);
  if (handle == nullptr) errno = error;
  return handle;
}

HostDir open_child_dir(HostDir parent, const std::string& name, const FileId& expected,
                       int& error) {
  if (!is_entry_name(name)) {
    error = EINVAL;
    return kNoDir;
  }
  HANDLE handle = open_relative(parent, name, kListAccess, FILE_DIRECTORY_FILE, Follow::kNo, error);
  if (handle == nullptr) return kNoDir;
  FileId id;
  if (is_link_handle(handle)) {
    error = ELOOP;  // a link or junction put in its place: never entered
  } else if (!handle_identity(handle, id)) {
    error = last_errno();
  } else if (id != expected) {
    error = ESTALE;  // another directory moved into its place
  } else {
    return handle;
  }
  CloseHandle(handle);
  return kNoDir;
}

HostDir reopen_dir(HostDir dir, int& error) {
  // An empty name relative to the directory opens the directory itself,
  // with a listing position of its own.
  HANDLE handle = open_relative(dir, "", kListAccess, FILE_DIRECTORY_FILE, Follow::kNo, error);
  return handle;
}

bool dir_identity(HostDir dir, FileId& out) {
  return is_open_dir(dir) && handle_identity(dir, out);
}

void close_dir(HostDir dir) {
  if (is_open_dir(dir)) CloseHandle(dir);
}

size_t open_dir_budget() {
  // Handles are not counted against a small limit as descriptors are.
  return 4096;
}

bool is_entry_name(std::string_view name) {
  // ":" would name a stream of the file rather than the file.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

int remove_entry_at(HostDir dir, const std::string& name) {
  int error = 0;
  HANDLE handle = open_relative(dir, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_NON_DIRECTORY_FILE, Follow::kNo, error);
  if (handle == nullptr) return error;
  // A read-only file goes as it does on POSIX, where only the directory's
  // permission counts.
  FILE_DISPOSITION_INFO_EX extended{};
  extended.Flags = FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                   FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE;
  bool deleted =
      SetFileInformationByHandle(handle, kFileDispositionInfoEx, &extended, sizeof extended) != 0;
  if (!deleted) {
    // Systems before Windows 10 1809 know only the plain request, which
    // refuses a read-only file: its read-only bit is taken away first and
    // put back when the deletion still fails.
    FILE_BASIC_INFO basic{};
    const bool read_only =
        GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    FILE_BASIC_INFO writable{};
    writable.FileAttributes = basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
    if (writable.FileAttributes == 0) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    const bool cleared = read_only && SetFileInformationByHandle(handle, FileBasicInfo, &writable,
                                                                 sizeof writable) != 0;
    FILE_DISPOSITION_INFO plain{};
    plain.DeleteFile = TRUE;
    deleted = SetFileInformationByHandle(handle, FileDispositionInfo, &plain, sizeof plain) != 0;
    if (!deleted) error = last_errno();
    if (!deleted && cleared) {
      FILE_BASIC_INFO restore{};
      restore.FileAttributes = basic.FileAttributes;
      SetFileInformationByHandle(handle, FileBasicInfo, &restore, sizeof restore);
    }
  }
  CloseHandle(handle);
  return deleted ? 0 : error;
}

}  // namespace dos
