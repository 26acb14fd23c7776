// Whole-file operations on DOS paths: existence, size, delete, rename, reading
// a file whole and rewriting one atomically. Paths resolve as host_path does;
// failures return false (or a status) with the host's error number, so a
// caller can report the platform's text for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// True when the path names an existing entry of any kind.
bool file_exists(std::string_view dos_path);

// The size in bytes of a regular file (0 for anything else); nullopt when the
// path names nothing.
std::optional<uint64_t> file_size(std::string_view dos_path);

// Deletes a file. False, with errno, when it does not exist, is a directory,
// or is read-only: DOS refuses to delete a read-only file until its
// attributes are cleared, and so does this.
bool delete_file(std::string_view dos_path);

enum class RenameMode {
  kFailIfExists,  // as DOS renames: an existing target is an error (EEXIST)
  kReplace,       // one atomic step over an existing target
};

// Renames `from` to `to`; a target that differs from the source only in case
// renames the source itself. False, with errno, on failure.
bool rename_file(std::string_view from, std::string_view to, RenameMode mode);

enum class ReadStatus { kOk, kOpenFailed, kTooLarge, kReadFailed };

struct ReadResult {
  ReadStatus status = ReadStatus::kOpenFailed;
  std::string data;         // the whole file when kOk
  uint64_t size_bytes = 0;  // the file's length, also when it is too large
  int error_number = 0;     // errno for kOpenFailed and kReadFailed
};

// Reads a whole regular file that holds at most `max_bytes`.
ReadResult read_whole_file(std::string_view dos_path, uint64_t max_bytes);

// Replaces the file's contents with `data` in one step: the bytes go to a
// temporary file beside it, are flushed to disk, get the old file's
// permissions (the umask's for a new file) and are renamed over it, so a
// reader sees the old file or the new one, never a part. A symbolic link is
// followed, so the file it points to is the one rewritten. False, with errno,
// when anything fails; the old file is then untouched and no temporary file
// remains. A read-only file is not rewritten (EACCES), as DOS refuses to
// write one.
bool write_whole_file(std::string_view dos_path, std::string_view data);

}  // namespace dos
