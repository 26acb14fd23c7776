#include "tarn/file_spec.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "dos/drives.h"

#include "tarn/ascii_case.h"

namespace tarn {

namespace {

constexpr char kAllFiles[] = "????????.???";

// "\dir\", or "\" at the root, for a current directory as DOS reports it.
std::string rooted(const std::string& current_dir) {
  return current_dir.empty() ? "\\" : "\\" + current_dir + "\\";
}

// Removes every ".." component together with the one before it; a ".." right
// below the root goes alone. `text` starts with "x:\"; empty components (a
// doubled backslash) are dropped. The result ends in a backslash after its last
// component, which the caller takes off again.
std::string resolve_parents(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 3;
  while (true) {
    const size_t end = text.find('\\', start);
    if (end == std::string::npos) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> kept;
  for (auto& part : parts) {
    if (part.empty()) continue;
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
    } else {
      kept.push_back(std::move(part));
    }
  }
  std::string result = text.substr(0, 3);
  for (const auto& part : kept) result += part + "\\";
  return result;
}

bool is_host_directory(const std::string& dos_path) {
  const std::optional<std::string> host = dos::host_path(dos_path);
  if (!host) return false;
  struct stat info {};
  return stat(host->empty() ? "/" : host->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string cut_chars(const std::string& text, size_t count) {
  size_t pos = 0;
  for (size_t chars = 0; pos < text.size() && chars < count; ++chars) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return text.substr(0, pos);
}

bool normalize_spec(std::string& path) {
  std::string text = path;
  std::replace(text.begin(), text.end(), '/', '\\');

  std::string result;
  if (text.size() >= 2 && text[1] == ':') {
    const char letter = text[0];
    const char lower =
        (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
    const int drive = lower - 'a';
    const std::optional<std::string> current =
        (drive >= 0 && drive < 26) ? dos::current_directory(drive) : std::nullopt;
    if (!current) return false;
    result = std::string(1, letter) + ":";
    if (text.size() >= 3 && text[2] == '\\') {
      result += text.substr(2);
    } else {
      result += rooted(*current) + text.substr(2);
    }
  } else {
    const int drive = dos::current_drive();
    const std::optional<std::string> current = dos::current_directory(drive);
    if (!current) return false;
    result = std::string(1, static_cast<char>('a' + drive)) + ":";
    if (text.empty()) {
      result += "\\" + *current;
    } else if (text[0] == '\\') {
      result += text;
    } else {
      result += rooted(*current) + text;
    }
  }

  lower_ascii(result);
  if (result.find("..") != std::string::npos) result = resolve_parents(result);

  if (result.size() == 3) {
    result += kAllFiles;
  } else {
    if (!result.empty() && result.back() == '\\') result.pop_back();
    if (result.find_first_of("*?") == std::string::npos && is_host_directory(result)) {
      result += "\\";
      result += kAllFiles;
    }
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
  spec.name = cut_chars(final_part.substr(0, dot), 8);

  spec.dir_path = spec.drive + spec.dir;
  if (spec.dir_path.empty() || spec.dir_path.back() != '\\') spec.dir_path += '\\';
}

}  // namespace tarn
