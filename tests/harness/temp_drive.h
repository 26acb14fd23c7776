// A temporary directory to serve as a DOS drive in a test: files of given
// size, time and mode, and the DOSDRIVES text that maps it to a letter.
// Removed with everything in it (read-only parts included) at the end.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace harness {

struct FileOptions {
  // Spelled {when}, {when, 0444} or {{}, 0444}; either may be left out.
  FileOptions(std::optional<std::time_t> mtime_value = std::nullopt,
              std::optional<mode_t> mode_value = std::nullopt)
      : mtime(mtime_value), mode(mode_value) {}
  std::optional<std::time_t> mtime;  // modification (and access) time
  std::optional<mode_t> mode;        // permission bits, set last
};

class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // Never empty: a directory that cannot be made ends the test run at once.
  const std::string& path() const { return root_; }
  // The host path of `relative` (with "/" separators) inside the drive.
  std::string host_path(std::string_view relative) const;

  // Each returns false when the host refuses; parent folders are made as needed.
  bool make_dir(std::string_view relative, const FileOptions& options = {});
  bool write_file(std::string_view relative, std::string_view content,
                  const FileOptions& options = {});
  // A file of `size_bytes` zero bytes, sparse, so that sizes past 4 GiB cost nothing.
  bool make_file(std::string_view relative, uint64_t size_bytes, const FileOptions& options = {});
  bool make_symlink(std::string_view relative, std::string_view target);
  bool apply(std::string_view relative, const FileOptions& options);

  // "D=/tmp/xyz" or, with a label, "D=/tmp/xyz|LABEL".
  std::string dosdrives(char letter, std::string_view label = "") const;

 private:
  bool make_parents(std::string_view relative);
  std::string root_;
};

// Seconds since the epoch of a local date and time, as a file's mtime.
std::time_t local_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace harness
