#include "dos/walker.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "dos/thread_signals.h"

namespace dos {
namespace {

// Entries read and handed to the visitor at a time.
constexpr size_t kPartSize = 512;
constexpr uint32_t kMaxDirs = UINT32_MAX - 1;

// A directory shared by the jobs of one directory's subdirectories, closed
// when the last of them has opened its own.
struct SharedFd {
  SharedFd(HostDir f, std::atomic<size_t>& count) : fd(f), held(count) { ++held; }
  ~SharedFd() {
    close_dir(fd);
    --held;
  }
  SharedFd(const SharedFd&) = delete;
  SharedFd& operator=(const SharedFd&) = delete;
  HostDir fd;
  std::atomic<size_t>& held;
};

}  // namespace

// One directory found, kept small: a walk over a whole disk holds one for
// each of its directories. Every directory but the start lies on the start's
// file system, so the inode alone tells it; its name lies in the walk's name
// arena and its subdirectories are a run in the walk's list of links.
struct DirRecord {
  uint64_t inode = 0;
  uint32_t parent = 0;
  uint32_t name_at = 0;
  uint32_t first_child = 0;  // its run in `links`
  uint32_t child_count = 0;
  int32_t error = 0;
  uint16_t name_size = 0;
  uint8_t attrib = kAttrDirectory;
  bool read = false;
};

// Every directory found: records, names and subdirectory links.
struct DirList {
  std::deque<DirRecord> records;  // grows without moving what it holds
  std::string names;              // every name, one after another
  std::vector<uint32_t> links;    // each directory's subdirectories, as runs

  // Appends a directory; throws std::bad_alloc past the 32-bit indexes and
  // offsets (memory would have run out long before).
  uint32_t add(uint32_t parent, std::string_view name, uint64_t inode, uint8_t attrib) {
    if (records.size() >= kMaxDirs || names.size() + name.size() > UINT32_MAX ||
        name.size() > UINT16_MAX) {
      throw std::bad_alloc();
    }
    DirRecord& r = records.emplace_back();
    r.parent = parent;
    r.inode = inode;
    r.attrib = attrib;
    r.name_at = static_cast<uint32_t>(names.size());
    r.name_size = static_cast<uint16_t>(name.size());
    names.append(name);
    return static_cast<uint32_t>(records.size() - 1);
  }
  std::string_view name(size_t index) const {
    const DirRecord& r = records[index];
    return std::string_view(names).substr(r.name_at, r.name_size);
  }
};

namespace {

// The directories already found, by inode (all lie on one file system): an
// open-addressing table of record indexes, a few bytes a directory.
class SeenDirs {
 public:
  // The index of the directory with `inode` when it was found before, else
  // `fresh` is recorded for it and returned.
  uint32_t find_or_add(uint64_t inode, uint32_t fresh, const std::deque<DirRecord>& records) {
    if ((count_ + 1) * 4 > slots_.size() * 3) grow(records);
    size_t at = slot_of(inode);
    while (slots_[at] != 0) {
      const uint32_t index = slots_[at] - 1;
      if (records[index].inode == inode) return index;
      at = (at + 1) & (slots_.size() - 1);
    }
    slots_[at] = fresh + 1;
    ++count_;
    return fresh;
  }

 private:
  size_t slot_of(uint64_t inode) const {
    return static_cast<size_t>((inode * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
  }
  void grow(const std::deque<DirRecord>& records) {
    std::vector<uint32_t> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), 0);
    for (const uint32_t slot : old) {
      if (slot == 0) continue;
      size_t at = slot_of(records[slot - 1].inode);
      while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }

  std::vector<uint32_t> slots_;  // record index + 1; 0 is empty
  size_t count_ = 0;
};

}  // namespace

// ---- Walker ----

struct Walker::State {
  HostDir start_fd = kNoDir;
  std::string dos_start;
  FileId start_id;
  DirList dirs;
  // The directory open_dir last went through to reach its target, kept open
  // because the next directory of a breadth-first order is often its sibling.
  size_t cached_index = 0;
  HostDir cached_fd = kNoDir;

  ~State() {
    close_dir(cached_fd);
    close_dir(start_fd);
  }

  FileId id_of(size_t index) const {
    return index == 0 ? start_id : FileId{start_id.device, dirs.records[index].inode};
  }

  // Opens directory `index` down the chain of names from `from_fd` (the
  // directory `from`), checking each step. Keeps the last directory on the way
  // as the cache when `keep` says so.
  HostDir open_chain(size_t index, size_t from, HostDir from_fd, int& error, bool keep) {
    std::vector<size_t> chain;  // index, its parent, ... up to (not including) `from`
    for (size_t at = index; at != from; at = dirs.records[at].parent) chain.push_back(at);
    HostDir fd = from_fd;
    size_t at = from;
    for (size_t step = chain.size(); step-- > 0;) {
      const HostDir next =
          open_child_dir(fd, std::string(dirs.name(chain[step])), id_of(chain[step]), error);
      const bool last = step == 0;
      if (fd != from_fd) {
        if (last && keep && next != kNoDir) {
          close_dir(cached_fd);
          cached_fd = fd;
          cached_index = at;
        } else {
          close_dir(fd);
        }
      }
      if (next == kNoDir) return kNoDir;
      fd = next;
      at = chain[step];
    }
    return fd == from_fd ? reopen_dir(from_fd, error) : fd;
  }
};

std::optional<Walker> Walker::open(const std::string& host_dir, std::string dos_start, int& error) {
  const HostDir fd = open_host_directory(host_dir.empty() ? "/" : host_dir);
  if (fd == kNoDir) {
    error = errno;
    return std::nullopt;
  }
  error = 0;
  return Walker(fd, std::move(dos_start));
}

Walker::Walker(HostDir fd, std::string dos_start) : state_(std::make_unique<State>()) {
  state_->start_fd = fd;
  state_->dos_start = std::move(dos_start);
  dir_identity(fd, state_->start_id);
  state_->dirs.add(0, {}, state_->start_id.inode, kAttrDirectory);
}

Walker::~Walker() = default;
Walker::Walker(Walker&&) noexcept = default;
Walker& Walker::operator=(Walker&&) noexcept = default;

WalkDirs Walker::dirs() const {
  return WalkDirs(*this);
}

size_t Walker::dir_count() const {
  return state_->dirs.records.size();
}

WalkDir Walker::dir(size_t index) const {
  const DirRecord& r = state_->dirs.records[index];
  WalkDir dir;
  dir.parent = r.parent;
  dir.name = state_->dirs.name(index);
  dir.id = state_->id_of(index);
  dir.attrib = r.attrib;
  dir.error = r.error;
  dir.read = r.read;
  return dir;
}

std::span<const uint32_t> Walker::children(size_t index) const {
  const DirRecord& r = state_->dirs.records[index];
  return std::span<const uint32_t>(state_->dirs.links).subspan(r.first_child, r.child_count);
}

size_t Walker::depth(size_t index) const {
  size_t depth = 0;
  for (size_t at = index; at != 0; at = state_->dirs.records[at].parent) ++depth;
  return depth;
}

FileId Walker::start_id() const {
  return state_->start_id;
}

std::string Walker::take_names() {
  return std::move(state_->dirs.names);
}

size_t Walker::name_offset(size_t index) const {
  return state_->dirs.records[index].name_at;
}

size_t WalkDirs::size() const {
  return walker_.dir_count();
}

WalkDir WalkDirs::operator[](size_t index) const {
  return walker_.dir(index);
}

WalkDir WalkDirs::Iterator::operator*() const {
  return walker_->dir(at_);
}

namespace {

// The shared state of one read_all: directories found, the jobs waiting, and
// the threads that take them.
class TreeRead {
 public:
  TreeRead(HostDir start_fd, const FileId& start_id, std::string_view pattern, uint8_t mask,
           const DirVisitor& visit, const WalkOptions& options, DirList& dirs)
      : start_fd_(start_fd),
        start_id_(start_id),
        pattern_(pattern),
        mask_(mask),
        visit_(visit),
        options_(options),
        budget_(open_dir_budget()),
        dirs_(dirs) {}

  void run() {
    dirs_ = DirList();
    dirs_.add(0, {}, start_id_.inode, kAttrDirectory);
    seen_.find_or_add(start_id_.inode, 0, dirs_.records);
    jobs_.push_back({0, nullptr});
    const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
    const unsigned threads = options_.threads != 0 ? options_.threads : cores;
    std::vector<std::thread> helpers;
    try {
      helpers.reserve(threads);
      const SignalsBlockedForNewThreads no_signals_for_helpers;
      for (unsigned i = 1; i < threads; ++i) helpers.emplace_back([this] { work(); });
    } catch (...) {
      // No thread (or no memory for one): fewer threads read the same tree.
    }
    work();
    for (std::thread& t : helpers) t.join();
    if (failure_) std::rethrow_exception(failure_);
    // The lists are complete: the room they grew into goes back before the
    // caller builds on them.
    dirs_.names.shrink_to_fit();
    dirs_.links.shrink_to_fit();
  }

 private:
  struct Job {
    uint32_t index;
    std::shared_ptr<SharedFd> parent;  // null: reach it again from the start
  };
  using Chain = std::vector<std::pair<std::string, FileId>>;

  // A subdirectory as its parent's listing gave it.
  struct Found {
    std::string name;
    uint64_t inode;
    uint8_t attrib;
  };

  void work() {
    std::vector<Found> found;  // the subdirectories of the directory being read
    std::string name;          // the job's name, copied: the arena may grow meanwhile
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return !jobs_.empty() || busy_ == 0; });
      if (stop_requested()) abandon_jobs();
      if (jobs_.empty()) {
        if (busy_ == 0) break;
        continue;  // the reads under way end the run
      }
      // The newest job first: the walk goes deep before wide and keeps the
      // queue (and the directories it holds open) short.
      Job job = std::move(jobs_.back());
      jobs_.pop_back();
      ++busy_;
      Chain chain;
      WalkDir dir;
      try {
        const DirRecord& record = dirs_.records[job.index];
        name.assign(dirs_.name(job.index));
        dir.parent = record.parent;
        dir.id = job.index == 0 ? start_id_ : FileId{start_id_.device, record.inode};
        dir.attrib = record.attrib;
        dir.name = name;
        if (!job.parent && job.index != 0) chain = chain_of(job.index);
      } catch (...) {
        stop(std::current_exception());
        --busy_;
        ready_.notify_all();
        continue;
      }
      lock.unlock();

      int error = 0;
      HostDir fd = kNoDir;
      bool read_whole = false;
      try {
        fd = open_job(job, dir, name, chain, error);
        job.parent.reset();
        found.clear();
        if (fd != kNoDir) {
          const OpenDir open(fd, false);
          WalkPart part{.last = false, .entries_before = 0};
          const ReadOptions read_options{.with_dates = options_.with_dates,
                                         .threads = 1,
                                         .rewind = false,
                                         .attributes = options_.attributes};
          error = read_dir_entries_in_parts(
              fd, pattern_, mask_, read_options, kPartSize,
              [&](std::vector<DirEntry>& entries, bool last, int read_error) {
                // A link to a directory or another file system would make
                // the walk wander.
                for (const DirEntry& e : entries) {
                  if (e.type == EntryType::kDirectory && !e.is_link &&
                      e.device == start_id_.device) {
                    found.push_back({e.name, e.inode, e.attrib});
                  }
                }
                part.last = last;
                dir.read = last && read_error == 0;
                if (visit_) visit_(job.index, dir, open, entries, part);
                part.entries_before += entries.size();
              });
          read_whole = error == 0;
        }
      } catch (...) {
        close_dir(fd);
        lock.lock();
        stop(std::current_exception());
        --busy_;
        ready_.notify_all();
        continue;
      }

      lock.lock();
      const size_t jobs_before = jobs_.size();
      try {
        DirRecord& record = dirs_.records[job.index];
        record.read = read_whole;
        record.error = error;
        std::shared_ptr<SharedFd> shared;
        if (read_whole && !failure_) {
          record.first_child = static_cast<uint32_t>(dirs_.links.size());
          for (const Found& sub : found) {
            // The same directory met twice would make the walk loop.
            const uint32_t next = static_cast<uint32_t>(dirs_.records.size());
            const uint32_t index = seen_.find_or_add(sub.inode, next, dirs_.records);
            if (index == next) dirs_.add(job.index, sub.name, sub.inode, sub.attrib);
            dirs_.links.push_back(index);
            ++dirs_.records[job.index].child_count;
            if (index != next) continue;
            if (!shared && held_ < budget_) {
              shared = std::make_shared<SharedFd>(fd, held_);
              fd = kNoDir;
            }
            jobs_.push_back({index, shared});
          }
        }
      } catch (...) {
        stop(std::current_exception());
      }
      close_dir(fd);
      // A directory of many subdirectories must not leave every thread
      // holding room for them for the rest of the walk.
      if (found.capacity() > kPartSize) found = {};
      --busy_;
      // Waiting threads are woken for new jobs, or to end when all is done.
      if (jobs_.size() > jobs_before || busy_ == 0 || failure_) ready_.notify_all();
    }
    ready_.notify_all();
  }

  bool stop_requested() const {
    return options_.stop != nullptr && options_.stop->load(std::memory_order_relaxed);
  }

  // Called with the lock held: the directories still waiting are left unread.
  void abandon_jobs() {
    for (const Job& job : jobs_) dirs_.records[job.index].error = ECANCELED;
    jobs_.clear();
  }

  // Called with the lock held: the run ends with the first failure.
  void stop(std::exception_ptr failure) {
    if (!failure_) failure_ = std::move(failure);
    jobs_.clear();
  }

  // With the lock held: the names and identities from the start down to `index`.
  Chain chain_of(size_t index) const {
    Chain chain;
    for (size_t at = index; at != 0; at = dirs_.records[at].parent) {
      chain.emplace_back(dirs_.name(at), FileId{start_id_.device, dirs_.records[at].inode});
    }
    return chain;  // deepest first
  }

  HostDir open_job(const Job& job, const WalkDir& dir, const std::string& name, const Chain& chain,
                   int& error) {
    if (job.index == 0) return reopen_dir(start_fd_, error);
    if (options_.before_open) options_.before_open(dir);
    if (job.parent) return open_child_dir(job.parent->fd, name, dir.id, error);
    HostDir fd = start_fd_;
    for (size_t step = chain.size(); step-- > 0;) {
      const HostDir next = open_child_dir(fd, chain[step].first, chain[step].second, error);
      if (fd != start_fd_) close_dir(fd);
      if (next == kNoDir) return kNoDir;
      fd = next;
    }
    return fd;
  }

  const HostDir start_fd_;
  const FileId start_id_;
  const std::string pattern_;
  const uint8_t mask_;
  const DirVisitor& visit_;
  const WalkOptions& options_;
  const size_t budget_;

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Job> jobs_;
  size_t busy_ = 0;
  std::atomic<size_t> held_ = 0;
  std::exception_ptr failure_;
  DirList& dirs_;
  SeenDirs seen_;
};

}  // namespace

void Walker::read_all(std::string_view pattern, uint8_t attr_mask, const DirVisitor& visit,
                      const WalkOptions& options) {
  State& s = *state_;
  close_dir(s.cached_fd);
  s.cached_fd = kNoDir;
  s.cached_index = 0;
  TreeRead read(s.start_fd, s.start_id, pattern, attr_mask, visit, options, s.dirs);
  read.run();
}

std::vector<size_t> Walker::breadth_first() const {
  const size_t count = dir_count();
  std::vector<char> listed(count, 0);
  std::vector<size_t> order{0};
  listed[0] = 1;
  for (size_t at = 0; at < order.size(); ++at) {
    for (const uint32_t child : children(order[at])) {
      if (listed[child]) continue;
      listed[child] = 1;
      order.push_back(child);
    }
  }
  return order;
}

std::vector<size_t> Walker::depth_first(std::vector<size_t>* parent_at) const {
  const size_t count = dir_count();
  std::vector<char> listed(count, 0);
  std::vector<size_t> order{0};
  std::vector<size_t> parents{0};
  listed[0] = 1;
  std::vector<size_t> pending{0};  // positions in `order` still to be read
  while (!pending.empty()) {
    const size_t position = pending.back();
    pending.pop_back();
    const size_t first = order.size();
    for (const uint32_t child : children(order[position])) {
      if (listed[child]) continue;
      listed[child] = 1;
      order.push_back(child);
      parents.push_back(position);
    }
    for (size_t p = order.size(); p-- > first;) pending.push_back(p);
  }
  if (parent_at != nullptr) *parent_at = std::move(parents);
  return order;
}

int Walker::open_dir(size_t index, OpenDir& out) {
  State& s = *state_;
  if (index >= s.dirs.records.size()) return ENOENT;
  int error = 0;
  // From the cached directory where it lies on the way, else from the start.
  size_t from = 0;
  HostDir from_fd = s.start_fd;
  if (s.cached_fd != kNoDir) {
    for (size_t at = index;; at = s.dirs.records[at].parent) {
      if (at == s.cached_index) {
        from = at;
        from_fd = s.cached_fd;
        break;
      }
      if (at == 0) break;
    }
  }
  const HostDir fd = s.open_chain(index, from, from_fd, error, true);
  if (fd == kNoDir) return error;
  out = OpenDir(fd);
  return 0;
}

int Walker::open_start(OpenDir& out) const {
  int error = 0;
  const HostDir fd = reopen_dir(state_->start_fd, error);
  if (fd == kNoDir) return error;
  out = OpenDir(fd);
  return 0;
}

std::string Walker::dos_path(size_t index) const {
  const DirList& dirs = state_->dirs;
  std::vector<std::string_view> names;
  for (size_t at = index; at != 0 && at < dirs.records.size(); at = dirs.records[at].parent) {
    names.push_back(dirs.name(at));
  }
  std::string path = state_->dos_start;
  for (size_t i = names.size(); i-- > 0;) {
    if (path.empty() || path.back() != '\\') path += '\\';
    path += names[i];
  }
  return path;
}

}  // namespace dos
