#include "dos/find.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "dos/dates.h"
#include "dos/drives.h"
#include "dos/walker.h"

namespace dos {
namespace {

// "." or ".." as DOS lists them: directories, dated like the host directory.
void add_dot_entry(std::vector<FoundEntry>& entries, HostDir dir, const char* name,
                   std::string_view pattern, uint8_t mask) {
  if (!mask_admits(kAttrDirectory, mask) || !matches_pattern(pattern, name)) return;
  FoundEntry entry;
  if (!read_entry(dir, name, entry)) return;
  entry.attrib = kAttrDirectory;
  entry.size = 0;
  entries.push_back(std::move(entry));
}

}  // namespace

struct FileSearch::State {
  std::vector<FoundEntry> entries;
  std::size_t index = 0;
  FoundEntry none;
};

FileSearch::FileSearch() : state_(std::make_unique<State>()) {}
FileSearch::~FileSearch() = default;

bool FileSearch::first(std::string_view dos_pattern, uint8_t attr_mask) {
  State& s = *state_;
  s.entries.clear();
  s.index = 0;

  // The directory part keeps its last separator, so "\*.*" searches the root
  // and "d:*.c" the current directory of D:.
  std::string_view dir = dos_pattern.substr(0, 0);
  std::string_view pattern = dos_pattern;
  const std::size_t cut = dos_pattern.find_last_of("\\/");
  if (cut != std::string_view::npos) {
    dir = dos_pattern.substr(0, cut + 1);
    pattern = dos_pattern.substr(cut + 1);
  } else if (dos_pattern.size() >= 2 && dos_pattern[1] == ':') {
    dir = dos_pattern.substr(0, 2);
    pattern = dos_pattern.substr(2);
  }
  if (pattern.empty()) return false;
  const std::optional<ResolvedPath> where = resolve_path(dir);
  if (!where || !where->found) return false;

  // Opened in pieces where the path is longer than one call takes.
  OpenDir handle(open_host_directory(where->host.empty() ? "/" : where->host));

  const bool label_wanted = (attr_mask & kAttrLabel) != 0;
  if (label_wanted && where->at_root && handle.is_open()) {
    const std::string label = drive_mapping(where->drive)->label;
    FoundEntry entry;
    if (!label.empty() && matches_pattern(pattern, label) && read_entry(handle.dir(), ".", entry)) {
      entry.name = label;
      entry.attrib = kAttrLabel;
      entry.size = 0;
      entry.type = EntryType::kOther;
      s.entries.push_back(std::move(entry));
    }
  }
  if (attr_mask == kAttrLabel || !handle.is_open()) return !s.entries.empty();

  if (!where->at_root) {
    add_dot_entry(s.entries, handle.dir(), ".", pattern, attr_mask);
    add_dot_entry(s.entries, handle.dir(), "..", pattern, attr_mask);
  }
  // One thread per core, at most four, share out a large directory.
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
  // A failed read of the directory ends the search as one that cannot be
  // read: a part of a listing is never given as the whole of it.
  if (handle.read(pattern, attr_mask, s.entries,
                  {.with_dates = true, .threads = cores, .rewind = false}) != 0) {
    s.entries.clear();
    return false;
  }
  return !s.entries.empty();
}

bool FileSearch::next() {
  State& s = *state_;
  if (s.index >= s.entries.size()) return false;
  return ++s.index < s.entries.size();
}

const FoundEntry& FileSearch::entry() const {
  const State& s = *state_;
  return s.index < s.entries.size() ? s.entries[s.index] : s.none;
}

}  // namespace dos
