/*
 * Creates a uniquely named host directory and fills it with folders, files and links that stand in
 * for a DOS drive. The creating methods first make the parent folders through make_parents(); all
 * but make_symlink() then end in apply(), which sets time and mode once the content is in place.
 * They report failure by returning false, while the constructor aborts. The destructor removes the
 * whole tree.
 */
#include "tests/harness/temp_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace harness {
namespace {

namespace fs = std::filesystem;

// Read-only or closed folders cannot be emptied, so each folder gets its
// owner's permissions back before its entries go.
void remove_tree(const fs::path& path) {
  std::error_code ec;
  // The link itself is examined, not its target, so a link to a folder is removed without touching
  // what it points to.
  if (fs::symlink_status(path, ec).type() == fs::file_type::directory) {
    ::chmod(path.c_str(), 0700);
    // The entries are gathered before any is removed, so the iterator never walks a folder that is
    // changing.
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(path, ec)) entries.push_back(entry.path());
    for (const fs::path& entry : entries) remove_tree(entry);
  }
  fs::remove(path, ec);
}

}  // namespace

TempDrive::TempDrive() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tarn-drive-XXXXXX";
  // Without its own directory a drive would map onto whatever an empty root
  // names (the host root): nothing may go on then.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror(("TempDrive: cannot make " + pattern).c_str());
    std::abort();
  }
  root_ = pattern;
}

TempDrive::~TempDrive() {
  if (!root_.empty()) remove_tree(root_);
}

std::string TempDrive::host_path(std::string_view relative) const {
  std::string out = root_;
  if (!relative.empty()) {
    out += '/';
    out += relative;
  }
  return out;
}

bool TempDrive::make_parents(std::string_view relative) {
  std::error_code ec;
  fs::path parent = fs::path(host_path(relative)).parent_path();
  fs::create_directories(parent, ec);
  return !ec;
}

bool TempDrive::apply(std::string_view relative, const FileOptions& options) {
  std::string path = host_path(relative);
  if (options.mtime) {
    timespec times[2] = {{*options.mtime, 0}, {*options.mtime, 0}};
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return false;
  }
  if (options.mode && ::chmod(path.c_str(), *options.mode) != 0) return false;
  return true;
}

bool TempDrive::make_dir(std::string_view relative, const FileOptions& options) {
  if (root_.empty() || !make_parents(relative)) return false;
  std::string path = host_path(relative);
  // A folder that is already there is accepted and still receives the options.
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return apply(relative, options);
}

bool TempDrive::write_file(std::string_view relative, std::string_view content,
                           const FileOptions& options) {
  if (root_.empty() || !make_parents(relative)) return false;
  int fd = open(host_path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write() may take only part of the data, so the loop continues from `done`; a short total makes
  // the result false.
  while (done < content.size()) {
    ssize_t len = write(fd, content.data() + done, content.size() - done);
    if (len <= 0) break;
    done += static_cast<size_t>(len);
  }
  bool ok = close(fd) == 0 && done == content.size();
  return ok && apply(relative, options);
}

bool TempDrive::make_file(std::string_view relative, uint64_t size_bytes,
                          const FileOptions& options) {
  if (root_.empty() || !make_parents(relative)) return false;
  int fd = open(host_path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ftruncate(fd, static_cast<off_t>(size_bytes)) == 0;
  // close() stands first so that it runs even when ftruncate() failed.
  ok = close(fd) == 0 && ok;
  return ok && apply(relative, options);
}

bool TempDrive::make_symlink(std::string_view relative, std::string_view target) {
  if (root_.empty() || !make_parents(relative)) return false;
  return symlink(std::string(target).c_str(), host_path(relative).c_str()) == 0;
}

std::string TempDrive::dosdrives(char letter, std::string_view label) const {
  std::string out(1, letter);
  out += '=';
  out += root_;
  if (!label.empty()) {
    out += '|';
    out += label;
  }
  return out;
}

std::time_t local_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // tm counts years from 1900 and months from 0: June 1995 is stored as 95 and 5.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving applies on that date.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace harness
