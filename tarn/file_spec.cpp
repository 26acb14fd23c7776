/*
 * Turns a typed spec into an absolute lower-case path, then cuts that path into the fields a
 * listing needs. normalize_spec has to succeed before split_spec runs, because split_spec takes
 * the first two characters as the drive without checking them. The host file system is asked only
 * whether a path without wildcards names a directory.
 */
#include "tarn/file_spec.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "dos/drives.h"
#include "screen/screen_text.h"

#include "tarn/ascii_case.h"

namespace tarn {

namespace {

constexpr char kAllFiles[] = "????????.???";

bool is_host_directory(const std::string& dos_path) {
  const std::optional<std::string> host = dos::host_path(dos_path);
  if (!host) return false;
  struct stat info {};
  return stat(host->empty() ? "/" : host->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string cut_chars(const std::string& text, size_t count) {
  return std::string(screen::first_characters(text, count));
}

bool normalize_spec(std::string& path) {
  // The drive, the current directory and "." and ".." as the DOS layer takes them.
  std::optional<std::string> absolute = dos::absolute_dos_path(path);
  if (!absolute) return false;
  std::string result = std::move(*absolute);
  lower_ascii(result);
  // Three characters are a bare root such as "c:\", which already ends in a backslash, so only the
  // pattern is added.
  if (result.size() == 3) {
    result += kAllFiles;
  } else if (result.find_first_of("*?") == std::string::npos && is_host_directory(result)) {
    result += "\\";
    result += kAllFiles;
  }
  path = std::move(result);
  return true;
}

void split_spec(FileSpec& spec) {
  spec.drive.clear();
  spec.dir.clear();
  spec.name.clear();
  spec.ext.clear();
  spec.dir_path.clear();
  const std::string& path = spec.path;
  if (path.empty()) return;

  spec.drive = path.substr(0, 2);
  const size_t first = path.find('\\');
  const size_t last = path.rfind('\\');
  if (first != std::string::npos) spec.dir = path.substr(first, last - first + 1);

  const std::string final_part = last == std::string::npos ? path.substr(2) : path.substr(last + 1);
  const size_t dot = final_part.rfind('.');
  if (dot != std::string::npos) spec.ext = cut_chars(final_part.substr(dot), 4);
  // Without a dot, dot is npos and substr takes the whole final part as the name.
  spec.name = cut_chars(final_part.substr(0, dot), 8);

  spec.dir_path = spec.drive + spec.dir;
  if (spec.dir_path.empty() || spec.dir_path.back() != '\\') spec.dir_path += '\\';
}

}  // namespace tarn
