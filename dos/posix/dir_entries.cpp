// The directory reader on POSIX: names by getdents64 (readdir elsewhere),
// then the facts of each entry relative to the directory's descriptor,
// shared out among threads in a large directory.
#include "dos/host_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "dos/attributes.h"
#include "dos/dates.h"
#include "dos/pattern.h"
#include "dos/posix/host_attributes.h"
#include "dos/thread_signals.h"

namespace dos {
namespace {

constexpr const char* kDosAttribName = "user.DOSATTRIB";

std::atomic<XattrRead> g_xattr_read{XattrRead::kAutomatic};

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
// getxattrat (Linux 6.13) reads an attribute relative to an open directory.
constexpr long kGetxattrat = 464;
struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
ssize_t getxattr_at(int dir_fd, const char* name, char* buffer, size_t size) {
  XattrArgs args{reinterpret_cast<uintptr_t>(buffer), static_cast<uint32_t>(size), 0};
  return static_cast<ssize_t>(
      syscall(kGetxattrat, dir_fd, name, 0, kDosAttribName, &args, sizeof args));
}
bool getxattr_at_available() {
  static const bool available = [] {
    char byte = 0;
    return getxattr_at(AT_FDCWD, "/", &byte, 0) >= 0 || (errno != ENOSYS && errno != EPERM);
  }();
  return available;
}
#else
ssize_t getxattr_at(int, const char*, char*, size_t) {
  errno = ENOSYS;
  return -1;
}
bool getxattr_at_available() {
  return false;
}
#endif

// Reads user.DOSATTRIB of the entries of one directory; nullopt for an entry
// that has none. Without getxattrat the entry is named through the
// directory's descriptor in /proc, which no path length limits either.
class StoredAttributes {
 public:
  explicit StoredAttributes(int dir_fd)
      : dir_fd_(dir_fd),
        use_at_(g_xattr_read.load(std::memory_order_relaxed) == XattrRead::kAutomatic &&
                getxattr_at_available()) {
    // AT_FDCWD: the name is a path of its own.
    if (!use_at_ && dir_fd != AT_FDCWD) prefix_ = "/proc/self/fd/" + std::to_string(dir_fd) + "/";
  }

  // `device` is the entry's file system (its target's for a link).
  std::optional<uint8_t> bits(const char* name, uint64_t device) {
    // A file system without user attributes has none to read.
    if (unsupported_ && *unsupported_ == device) return std::nullopt;
    // Its size is asked first: most entries carry none, and a call without a
    // buffer has the kernel allocate none. The value is short ("0x20"): a
    // buffer on the stack; a longer one (or one that grew meanwhile) is read
    // at its size.
    char small[64];
    std::string large;
    char* value = small;
    ssize_t got = read(name, nullptr, 0);
    for (int tries = 0; got >= 0; ++tries) {
      const size_t size = static_cast<size_t>(got);
      if (size > sizeof small) {
        large.assign(size, '\0');
        value = large.data();
      }
      got = read(name, value, size > sizeof small ? size : sizeof small);
      if (got >= 0 || errno != ERANGE || tries == 2) break;
      got = read(name, nullptr, 0);
    }
    if (got < 0) {
      // One entry tells whether its file system can hold user attributes
      // at all; if not, the other entries there are not asked.
      if (errno == ENOTSUP || errno == EOPNOTSUPP) unsupported_ = device;
      return std::nullopt;
    }
    return parse_dosattrib(std::string_view(value, static_cast<size_t>(got)));
  }

 private:
  ssize_t read(const char* name, char* buffer, size_t size) {
    if (use_at_) return getxattr_at(dir_fd_, name, buffer, size);
    path_.assign(prefix_).append(name);
#ifdef __APPLE__
    return getxattr(path_.c_str(), kDosAttribName, buffer, size, 0, 0);
#else
    return getxattr(path_.c_str(), kDosAttribName, buffer, size);
#endif
  }

  int dir_fd_;
  bool use_at_;
  std::string prefix_;
  std::string path_;  // reused for every entry
  std::optional<uint64_t> unsupported_;
};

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

// Fills `entry` (its name set) from the directory; false when it is gone.
// Without `stored`, the attribute bits are the host's own.
bool entry_facts(int dir_fd, StoredAttributes* stored, DateCache* dates, DirEntry& entry) {
  struct stat own {};
  if (fstatat(dir_fd, entry.name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) return false;
  struct stat target = own;
  entry.is_link = S_ISLNK(own.st_mode);
  // A link is what it points to; one whose target cannot be reached (missing,
  // a loop, no permission) keeps its own facts and is an ordinary file.
  if (entry.is_link && fstatat(dir_fd, entry.name.c_str(), &target, 0) != 0) target = own;
  entry.type = S_ISREG(target.st_mode) || S_ISLNK(target.st_mode) ? EntryType::kRegular
               : S_ISDIR(target.st_mode)                          ? EntryType::kDirectory
                                                                  : EntryType::kOther;
  const size_t slash = entry.name.rfind('/');  // only where the name is a whole path
  uint8_t attrib = attributes_from_stat(
      target, slash == std::string::npos ? std::string_view(entry.name)
                                         : std::string_view(entry.name).substr(slash + 1));
  if (const std::optional<uint8_t> bits =
          stored == nullptr
              ? std::nullopt
              : stored->bits(entry.name.c_str(), static_cast<uint64_t>(target.st_dev))) {
    attrib =
        static_cast<uint8_t>((attrib & ~kStoredAttributeBits) | (*bits & kStoredAttributeBits));
  }
  entry.attrib = attrib;
  // A link's bytes are its own, so that no sum counts a file lying elsewhere.
  entry.size = (S_ISREG(own.st_mode) || entry.is_link) ? static_cast<uint64_t>(own.st_size) : 0;
  entry.device = static_cast<uint64_t>(own.st_dev);
  entry.inode = static_cast<uint64_t>(own.st_ino);
  entry.links = static_cast<uint64_t>(own.st_nlink);
  if (dates != nullptr) {
    const PackedDateTime packed = dates->get(target.st_mtime);
    entry.date = packed.date;
    entry.time = packed.time;
  }
  return true;
}

// Facts of entries[begin, end); keep[i] says whether entry i stays: it still
// exists and the mask admits it.
void facts_range(int dir_fd, uint8_t attr_mask, const ReadOptions& options,
                 std::span<DirEntry> entries, std::vector<char>& keep, size_t begin, size_t end) {
  std::optional<StoredAttributes> stored;
  if (options.attributes || !mask_admits_every_entry(attr_mask)) stored.emplace(dir_fd);
  DateCache dates;
  for (size_t i = begin; i < end; ++i) {
    DirEntry& entry = entries[i];
    const bool found = entry_facts(dir_fd, stored ? &*stored : nullptr,
                                   options.with_dates ? &dates : nullptr, entry);
    if (!found) continue;
    keep[i] = mask_admits(entry.attrib, attr_mask) ? 1 : 0;
  }
}

// The facts of every entry. A large directory is shared out among threads:
// the work is system calls, each entry on its own, so the result is the same
// whoever reads which.
void read_facts(int dir_fd, uint8_t attr_mask, const ReadOptions& options,
                std::span<DirEntry> entries, std::vector<char>& keep) {
  constexpr size_t kShareFrom = 2048;  // below this, starting threads costs more than it gives
  const size_t n = entries.size();
  const unsigned threads = std::max(1u, options.threads);
  if (n < kShareFrom || threads == 1) {
    facts_range(dir_fd, attr_mask, options, entries, keep, 0, n);
    return;
  }
  std::vector<std::thread> helpers;
  std::vector<std::exception_ptr> failures(threads);
  const size_t share = (n + threads - 1) / threads;
  size_t begin = share;  // the calling thread reads the first share
  size_t unstarted = n;  // where the shares no thread took begin
  try {
    helpers.reserve(threads);
    const SignalsBlockedForNewThreads no_signals_for_helpers;
    for (unsigned t = 1; t < threads && begin < n; ++t, begin += share) {
      const size_t end = std::min(n, begin + share);
      helpers.emplace_back([&, t, begin, end] {
        try {
          facts_range(dir_fd, attr_mask, options, entries, keep, begin, end);
        } catch (...) {
          failures[t] = std::current_exception();
        }
      });
    }
  } catch (...) {
    // No thread (or no memory for one) to be had: this thread reads the rest.
    unstarted = begin;
  }
  try {
    facts_range(dir_fd, attr_mask, options, entries, keep, 0, std::min(n, share));
    if (unstarted < n) {
      facts_range(dir_fd, attr_mask, options, entries, keep, unstarted, n);
    }
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& helper : helpers) helper.join();
  // Memory that ran out in any thread is reported as if it had in this one.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The names of an open directory in the order the file system gives them,
// from its start. On Linux with getdents64 into a buffer of its own: opendir
// would also stat the directory, a call per directory that a walk over many
// does not need.
class NameStream {
 public:
  NameStream(int dir_fd, bool rewind) {
#ifdef __linux__
    fd_ = dir_fd;
    if (rewind && lseek(fd_, 0, SEEK_SET) < 0) {
      error_ = errno;
      fd_ = -1;
    }
#else
    const int own = dup(dir_fd);
    dir_ = own >= 0 ? fdopendir(own) : nullptr;
    if (dir_ == nullptr) {
      error_ = errno;
      if (own >= 0) close(own);
    } else {
      rewinddir(dir_);
      fd_ = own;
    }
#endif
  }
  ~NameStream() {
#ifndef __linux__
    if (dir_ != nullptr) closedir(dir_);
#endif
  }
  NameStream(const NameStream&) = delete;
  NameStream& operator=(const NameStream&) = delete;

  // The errno of a failed open or read; 0 while all is well.
  int error() const {
    return error_;
  }

  // The next name; null at the end or on a failure (then error() says which).
  const char* next() {
    if (fd_ < 0) return nullptr;
#ifdef __linux__
    if (offset_ >= filled_) {
      // Left uninitialised: the kernel fills what it returns.
      if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
      ssize_t got;
      do {
        got = getdents64(fd_, buffer_.get(), kBufferSize);
      } while (got < 0 && errno == EINTR);
      if (got < 0) error_ = errno;
      if (got <= 0) return nullptr;
      filled_ = static_cast<size_t>(got);
      offset_ = 0;
    }
    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_.get() + offset_);
    offset_ += entry->d_reclen;
    return entry->d_name;
#else
    errno = 0;
    const dirent* entry = readdir(dir_);
    if (entry == nullptr && errno != 0) error_ = errno;
    return entry ? entry->d_name : nullptr;
#endif
  }

 private:
  int fd_ = -1;
  int error_ = 0;
#ifdef __linux__
  static constexpr size_t kBufferSize = 32 * 1024;
  std::unique_ptr<char[]> buffer_;
  size_t filled_ = 0;
  size_t offset_ = 0;
#else
  DIR* dir_ = nullptr;
#endif
};

}  // namespace

void set_xattr_read(XattrRead how) {
  g_xattr_read.store(how, std::memory_order_relaxed);
}

bool read_entry(int dir_fd, const char* name, DirEntry& out, bool with_dates) {
  StoredAttributes stored(dir_fd);
  DateCache dates;
  out.name = name;
  return entry_facts(dir_fd, &stored, with_dates ? &dates : nullptr, out);
}

int list_entries_in_parts(int dir_fd, std::string_view pattern, uint8_t attr_mask,
                          const ReadOptions& options, size_t part_size, const TakeEntries& take) {
  NameStream names(dir_fd, options.rewind);
  const bool every_name = pattern == "????????.???" || pattern == "*.*";
  const ReadOptions one_thread{.with_dates = options.with_dates,
                               .threads = 1,
                               .rewind = options.rewind,
                               .attributes = options.attributes};
  std::vector<DirEntry> part;
  std::vector<char> keep;
  part.reserve(std::max<size_t>(1, part_size));
  // The next matching name; null at the end of the listing.
  const auto next_name = [&]() -> const char* {
    while (const char* found = names.next()) {
      const std::string_view name = found;
      if (name == "." || name == "..") continue;
      if (!every_name && !matches_pattern(pattern, name)) continue;
      return found;
    }
    return nullptr;
  };
  // One name is read ahead, so that the last part is known as the last.
  const char* ahead = next_name();
  for (;;) {
    part.clear();
    while (ahead != nullptr && part.size() < std::max<size_t>(1, part_size)) {
      part.emplace_back().name = ahead;
      ahead = next_name();
    }
    keep.assign(part.size(), 0);
    facts_range(dir_fd, attr_mask, one_thread, part, keep, 0, part.size());
    size_t kept = 0;
    for (size_t i = 0; i < part.size(); ++i) {
      if (!keep[i]) continue;
      if (i != kept) part[kept] = std::move(part[i]);
      ++kept;
    }
    part.resize(kept);
    const bool last = ahead == nullptr;
    take(part, last, last ? names.error() : 0);
    if (last) return names.error();
  }
}

int list_entries(int dir_fd, std::string_view pattern, uint8_t attr_mask,
                 std::vector<DirEntry>& out, const ReadOptions& options) {
  NameStream names(dir_fd, options.rewind);
  // The catch-all patterns match every name: no need to test each one.
  const bool every_name = pattern == "????????.???" || pattern == "*.*";
  // The names first, then the facts of each, which are system calls that
  // several threads can make at once.
  // The names are gathered in one buffer first, so that the entries are
  // made once at their final place: a large directory grown entry by entry
  // would hold its old and new arrays at once and move every entry.
  const size_t first = out.size();
  std::string found_names;  // each name followed by a NUL
  size_t count = 0;
  while (const char* found = names.next()) {
    const std::string_view name = found;
    if (name == "." || name == "..") continue;
    if (!every_name && !matches_pattern(pattern, name)) continue;
    found_names.append(name).push_back('\0');
    ++count;
  }
  if (out.capacity() < first + count) out.reserve(std::max(first + count, out.capacity() * 2));
  for (size_t at = 0; at < found_names.size();) {
    const std::string_view name(found_names.data() + at);
    out.emplace_back().name = name;
    at += name.size() + 1;
  }
  found_names = {};
  const std::span<DirEntry> read(out.data() + first, out.size() - first);
  std::vector<char> keep(read.size(), 0);
  read_facts(dir_fd, attr_mask, options, read, keep);
  // Entries that vanished or that the mask leaves out go; the order stays.
  size_t kept = first;
  for (size_t i = 0; i < read.size(); ++i) {
    if (!keep[i]) continue;
    if (first + i != kept) out[kept] = std::move(read[i]);
    ++kept;
  }
  out.resize(kept);
  return names.error();
}

}  // namespace dos
