// Files to be replaced, on Windows: C runtime descriptors over handles opened
// by wide long paths; the read-only attribute is the file's own rule (the
// system would let a replacement through it under wine, so it is checked
// here); a running program can be read but not written.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "dos/host_file.h"
#include "dos/win32/errors.h"
#include "dos/win32/wide.h"

namespace dos {

namespace {

// A descriptor over a handle opened with `access`; -1 with errno.
int open_descriptor(const std::string& path, DWORD access, int flags) {
  const HANDLE file = CreateFileW(long_path(path).c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = last_errno();
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags | _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}

}  // namespace

void close_file(int fd) {
  _close(fd);
}

int open_for_reading(const std::string& path) {
  return open_descriptor(path, GENERIC_READ, _O_RDONLY);
}

int open_for_replacing(const std::string& path) {
  // A running program is shared for reading only: it is read, then replaced.
  const int fd = open_descriptor(path, GENERIC_READ | GENERIC_WRITE, _O_RDWR);
  if (fd >= 0) return fd;
  const int error = errno;
  const int reading = open_for_reading(path);
  if (reading < 0) errno = error;
  return reading;
}

bool file_look(int fd, FileLook& look, bool& read_only) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) {
    errno = last_errno();
    return false;
  }
  look = FileLook{};  // the folder's permissions and owner; the attributes are carried over
  read_only = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return true;
}

int may_replace(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(long_path(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return last_errno();
  if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return EACCES;
  return 0;
}

int folder_takes_new_files(const std::string& folder) {
  // The folder's access list is the system's to judge: the replacement
  // itself reports a folder that takes no file, and leaves the old file whole.
  const DWORD attributes = GetFileAttributesW(long_path(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return last_errno();
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ENOTDIR;
}

std::string real_file_path(const std::string& path) {
  const int fd = open_for_reading(path);
  if (fd < 0) return path;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  std::wstring final_path(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(handle, final_path.data(),
                                                 static_cast<DWORD>(final_path.size()), 0);
  close_file(fd);
  if (length == 0 || length >= final_path.size()) return path;
  final_path.resize(length);
  return from_long_path(final_path);
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  // "C:\x" lies in "C:\"; "\x" in "\".
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

}  // namespace dos
