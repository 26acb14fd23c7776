#include "dos/find.h"

#include "dos/slow_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "dos/attributes.h"
#include "dos/dates.h"
#include "dos/dir_handle.h"
#include "dos/drives.h"
#include "dos/thread_signals.h"

namespace dos {
namespace {

// Hidden, system and directory entries are found only when the mask asks for
// them; every other entry always is.
bool mask_admits(uint8_t attrib, uint8_t mask) {
  constexpr uint8_t kExclusive = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (attrib & kExclusive & ~mask) == 0;
}

// One remembered conversion: the entries of a directory often share their
// modification second (a checkout, an unpacked archive), and the conversion
// to local time is the dearest step of an entry after the system calls.
struct DateCache {
  bool valid = false;
  time_t mtime = 0;
  PackedDateTime packed{};
  PackedDateTime get(time_t t) {
    if (!valid || t != mtime) {
      packed = pack_date_time(t);
      mtime = t;
      valid = true;
    }
    return packed;
  }
};

FoundEntry entry_from_stat(std::string name, uint8_t attrib, const struct stat& st,
                           DateCache& dates) {
  FoundEntry entry;
  entry.attrib = attrib;
  const PackedDateTime packed = dates.get(st.st_mtime);
  entry.date = packed.date;
  entry.time = packed.time;
  // DOS reports 0 for a directory; devices and fifos have no bytes of their own.
  entry.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  entry.name = std::move(name);
  entry.device = static_cast<uint64_t>(st.st_dev);
  entry.inode = static_cast<uint64_t>(st.st_ino);
  return entry;
}

// "." or ".." as DOS lists them: directories, dated like the host directory.
void add_dot_entry(std::vector<FoundEntry>& entries, const std::string& host_dir, const char* name,
                   std::string_view pattern, uint8_t mask) {
  if (!mask_admits(kAttrDirectory, mask) || !matches_pattern(pattern, name)) return;
  struct stat st {};
  if (stat((host_dir + "/" + name).c_str(), &st) != 0) return;
  DateCache dates;
  entries.push_back(entry_from_stat(name, kAttrDirectory, st, dates));
}

// True when the open directory is the process's working directory.
bool is_working_directory(int dir_fd) {
  struct stat dir_st {};
  struct stat cwd_st {};
  return fstat(dir_fd, &dir_st) == 0 && stat(".", &cwd_st) == 0 && dir_st.st_dev == cwd_st.st_dev &&
         dir_st.st_ino == cwd_st.st_ino;
}

// Fills the facts of entries[begin, end) (their names are set); keep[i] says
// whether entry i is reported: it still exists and the mask admits it.
void read_facts_range(int dir_fd, const std::string& prefix, uint8_t attr_mask,
                      std::span<FoundEntry> entries, std::vector<char>& keep, size_t begin,
                      size_t end) {
  std::string host_path = prefix;  // reused for every entry
  DateCache dates;
  for (size_t i = begin; i < end; ++i) {
    FoundEntry& entry = entries[i];
    struct stat link_st {};
    // An entry that vanished since the directory was read is not reported.
    if (fstatat(dir_fd, entry.name.c_str(), &link_st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    struct stat st = link_st;
    const bool is_link = S_ISLNK(link_st.st_mode);
    // A link that points nowhere keeps its own facts.
    if (is_link && fstatat(dir_fd, entry.name.c_str(), &st, 0) != 0) st = link_st;
    host_path.resize(prefix.size());
    host_path += entry.name;
    const uint8_t attrib = host_attributes(host_path, st);
    if (!mask_admits(attrib, attr_mask)) continue;
    entry = entry_from_stat(std::move(entry.name), attrib, st, dates);
    entry.is_link = is_link;
    keep[i] = 1;
  }
}

// The facts of every entry. A large directory is shared out among a few
// threads, one per core (at most four): the work is system calls, each entry
// on its own, so the result is the same whoever reads which.
void read_facts(int dir_fd, const std::string& prefix, uint8_t attr_mask,
                std::span<FoundEntry> entries, std::vector<char>& keep) {
  constexpr size_t kShareFrom = 2048;  // below this, starting threads costs more than it gives
  const size_t n = entries.size();
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
  if (n < kShareFrom || cores == 1) {
    read_facts_range(dir_fd, prefix, attr_mask, entries, keep, 0, n);
    return;
  }
  std::vector<std::thread> helpers;
  std::vector<std::exception_ptr> failures(cores);
  const size_t share = (n + cores - 1) / cores;
  size_t begin = share;  // the calling thread reads the first share
  std::optional<SignalsBlockedForNewThreads> no_signals_for_helpers(std::in_place);
  for (unsigned t = 1; t < cores && begin < n; ++t, begin += share) {
    const size_t end = std::min(n, begin + share);
    try {
      helpers.emplace_back([&, t, begin, end] {
        try {
          read_facts_range(dir_fd, prefix, attr_mask, entries, keep, begin, end);
        } catch (...) {
          failures[t] = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: the calling thread reads this share too.
      read_facts_range(dir_fd, prefix, attr_mask, entries, keep, begin, end);
    }
  }
  no_signals_for_helpers.reset();
  try {
    read_facts_range(dir_fd, prefix, attr_mask, entries, keep, 0, std::min(n, share));
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& helper : helpers) helper.join();
  // Memory that ran out in any thread is reported as if it had in this one.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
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

  const bool label_wanted = (attr_mask & kAttrLabel) != 0;
  if (label_wanted && where->at_root) {
    const std::string label = drive_mapping(where->drive)->label;
    struct stat st {};
    if (!label.empty() && matches_pattern(pattern, label) && stat(where->host.c_str(), &st) == 0) {
      DateCache dates;
      FoundEntry entry = entry_from_stat(label, kAttrLabel, st, dates);
      entry.size = 0;
      s.entries.push_back(std::move(entry));
    }
  }
  if (attr_mask == kAttrLabel) return !s.entries.empty();

  emulate_slow_read();
  DirHandle handle(opendir(where->host.c_str()));
  if (!handle) return !s.entries.empty();
  if (!where->at_root) {
    add_dot_entry(s.entries, where->host, ".", pattern, attr_mask);
    add_dot_entry(s.entries, where->host, "..", pattern, attr_mask);
  }
  const int dir_fd = dirfd(handle.get());
  // The catch-all patterns match every name: no need to test each one.
  const bool every_name = pattern == "????????.???" || pattern == "*.*";
  // The extended attribute is read by path. In the working directory (the
  // usual listing) the bare name spares the kernel a walk from the root for
  // every entry; elsewhere the whole host path is used.
  const std::string prefix = is_working_directory(dir_fd) ? ""
                             : where->host == "/"         ? "/"
                                                          : where->host + "/";
  // The names first, in the order the file system gives them; then the facts
  // of each, which are system calls that several threads can make at once.
  const size_t first_found = s.entries.size();
  while (const dirent* found = readdir(handle.get())) {
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    if (!every_name && !matches_pattern(pattern, name)) continue;
    s.entries.emplace_back().name = name;
  }
  const std::span<FoundEntry> read(s.entries.data() + first_found, s.entries.size() - first_found);
  std::vector<char> keep(read.size(), 0);
  read_facts(dir_fd, prefix, attr_mask, read, keep);
  // Entries that vanished or that the mask leaves out go; the order stays.
  size_t kept = first_found;
  for (size_t i = 0; i < read.size(); ++i) {
    if (!keep[i]) continue;
    if (first_found + i != kept) s.entries[kept] = std::move(read[i]);
    ++kept;
  }
  s.entries.resize(kept);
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
