// Replacing a whole file on Windows: the new contents go to a temporary file
// beside the target, which is marked for deletion while it is written (so
// that a killed program leaves nothing), then flushed, given the target's
// attributes and moved over the target with MoveFileExW.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>

#include "dos/replace_file.h"
#include "dos/win32/errors.h"
#include "dos/win32/wide.h"

namespace dos {

namespace {

// A file handle that closes itself.
class HandleCloser {
 public:
  explicit HandleCloser(HANDLE handle) : handle_(handle) {}
  ~HandleCloser() { close(); }
  HandleCloser(const HandleCloser&) = delete;
  HandleCloser& operator=(const HandleCloser&) = delete;
  HANDLE get() const { return handle_; }
  // 0 or the errno of a close that failed.
  int close() {
    if (handle_ == INVALID_HANDLE_VALUE) return 0;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed ? 0 : last_errno();
  }

 private:
  HANDLE handle_;
};

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The temporary file's name beside `target`: ".<name>." and eight hexadecimal
// digits, as on every host.
std::string temporary_prefix(const std::string& target) {
  return "." + base_name(target) + ".";
}

bool is_leftover(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 8 || name.substr(0, prefix.size()) != prefix) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files of earlier saves of `target` that were killed
// between their last write and the move: plain files of our own naming only.
void remove_leftovers(const std::string& target) {
  const std::string folder = folder_of(target);
  const std::string prefix = temporary_prefix(target);
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(long_path(folder + "\\" + prefix + "*").c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = to_utf8(found.cFileName);
    const DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (is_leftover(name, prefix) && (found.dwFileAttributes & kNotPlain) == 0) {
      const std::wstring path = long_path(folder + "\\" + name);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
      }
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Marks the open file for deletion when its last handle closes, or takes the
// mark back. 0 or the errno.
int delete_on_close(HANDLE file, bool on) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = on ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition)
             ? 0
             : last_errno();
}

// A new file beside `target` under a fresh temporary name, open for writing
// and for its own deletion. INVALID_HANDLE_VALUE with `error` set on failure.
HANDLE create_temporary(const std::string& target, std::string& temporary, int& error) {
  const std::string stem = folder_of(target) + "\\" + temporary_prefix(target);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    temporary = stem + suffix;
    const HANDLE file = CreateFileW(long_path(temporary).c_str(), GENERIC_WRITE | DELETE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    error = last_errno();
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  temporary.clear();
  return INVALID_HANDLE_VALUE;
}

int write_all(HANDLE file, std::span<const uint8_t> data) {
  while (!data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, data.data(), chunk, &written, nullptr)) return last_errno();
    if (written == 0) return ENOSPC;
    data = data.subspan(written);
  }
  return 0;
}

// The attributes the new file takes: the target's hidden, system and archive
// bits, and read-only when the look's permission bits take the owner's write
// away (as a read-only target's do).
DWORD new_attributes(const std::string& target, const FileLook& look) {
  constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  const DWORD old = GetFileAttributesW(long_path(target).c_str());
  DWORD attributes = old == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_ARCHIVE : old & kCarried;
  if (look.mode && (*look.mode & 0200) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

int set_attributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    return last_errno();
  }
  basic.FileAttributes = attributes;
  return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) ? 0 : last_errno();
}

void reached(ReplaceStepHook hook, ReplaceStep step) {
  if (hook != nullptr) hook(step);
}

// Writes the new file under its temporary name; while it is written it is
// marked for deletion, so a kill leaves nothing. 0 or the errno; `temporary`
// names the file when one stays to be moved.
int write_temporary(const std::string& target, std::span<const uint8_t> data, const FileLook& look,
                    ReplaceStepHook hook, std::string& temporary) {
  int error = 0;
  HandleCloser file(create_temporary(target, temporary, error));
  if (file.get() == INVALID_HANDLE_VALUE) return error;
  error = delete_on_close(file.get(), true);
  reached(hook, ReplaceStep::kCreated);
  if (error == 0) error = write_all(file.get(), data);
  if (error == 0 && !FlushFileBuffers(file.get())) error = last_errno();
  if (error == 0) error = set_attributes(file.get(), new_attributes(target, look));
  reached(hook, ReplaceStep::kWritten);
  if (error == 0) error = delete_on_close(file.get(), false);
  if (error != 0) {
    // The mark (when it took) deletes the file as the handle closes.
    file.close();
    DeleteFileW(long_path(temporary).c_str());
    temporary.clear();
    return error;
  }
  return file.close();
}

}  // namespace

ReplaceResult replace_file(const std::string& target, std::span<const uint8_t> data,
                           const FileLook& look, ReplaceStepHook hook) {
  remove_leftovers(target);
  std::string temporary;
  ReplaceResult result{write_temporary(target, data, look, hook, temporary), false};
  if (result.error == 0) {
    reached(hook, ReplaceStep::kNamed);
    if (!MoveFileExW(long_path(temporary).c_str(), long_path(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      result = {last_errno(), true};
    }
  }
  if (result.error != 0 && !temporary.empty()) {
    const std::wstring path = long_path(temporary);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
  }
  return result;
}

int rename_no_replace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing name is refused.
  return MoveFileExW(long_path(from).c_str(), long_path(to).c_str(), MOVEFILE_WRITE_THROUGH)
             ? 0
             : last_errno();
}

int remove_file(const std::string& path) {
  return DeleteFileW(long_path(path).c_str()) ? 0 : last_errno();
}

}  // namespace dos
