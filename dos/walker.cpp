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
#include <unordered_map>
#include <utility>

#include "dos/thread_signals.h"

namespace dos {
namespace {

// Entries a reading thread keeps room for between directories.
constexpr size_t kKeptEntries = 1024;

struct FileIdHash {
  size_t operator()(const FileId& id) const {
    return std::hash<uint64_t>()(id.inode * 0x9E3779B97F4A7C15ULL ^ id.device);
  }
};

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

// ---- Walker ----

struct Walker::State {
  HostDir start_fd = kNoDir;
  std::string dos_start;
  FileId start_id;
  std::deque<WalkDir> dirs;
  // The directory open_dir last went through to reach its target, kept open
  // because the next directory of a breadth-first order is often its sibling.
  size_t cached_index = 0;
  HostDir cached_fd = kNoDir;

  ~State() {
    close_dir(cached_fd);
    close_dir(start_fd);
  }

  // Opens directory `index` down the chain of names from `from_fd` (the
  // directory `from`), checking each step. Keeps the last directory on the way
  // as the cache when `keep` says so.
  HostDir open_chain(size_t index, size_t from, HostDir from_fd, const std::deque<WalkDir>& list,
                     int& error, bool keep) {
    std::vector<size_t> chain;  // index, its parent, ... up to (not including) `from`
    for (size_t at = index; at != from; at = list[at].parent) chain.push_back(at);
    HostDir fd = from_fd;
    size_t at = from;
    for (size_t step = chain.size(); step-- > 0;) {
      const WalkDir& dir = list[chain[step]];
      const HostDir next = open_child_dir(fd, dir.name, dir.id, error);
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
  WalkDir& start = state_->dirs.emplace_back();
  start.id = state_->start_id;
}

Walker::~Walker() = default;
Walker::Walker(Walker&&) noexcept = default;
Walker& Walker::operator=(Walker&&) noexcept = default;

const std::deque<WalkDir>& Walker::dirs() const {
  return state_->dirs;
}

FileId Walker::start_id() const {
  return state_->start_id;
}

namespace {

// The shared state of one read_all: directories found, the jobs waiting, and
// the threads that take them.
class TreeRead {
 public:
  TreeRead(HostDir start_fd, const FileId& start_id, std::string_view pattern, uint8_t mask,
           const DirVisitor& visit, const WalkOptions& options)
      : start_fd_(start_fd),
        start_id_(start_id),
        pattern_(pattern),
        mask_(mask),
        visit_(visit),
        options_(options),
        budget_(open_dir_budget()) {}

  std::deque<WalkDir> run() {
    WalkDir& start = dirs_.emplace_back();
    start.id = start_id_;
    seen_.emplace(start_id_, 0);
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
    seen_ = {};  // before the list goes: the caller builds on it
    return std::move(dirs_);
  }

 private:
  struct Job {
    size_t index;
    std::shared_ptr<SharedFd> parent;  // null: reach it again from the start
  };

  void work() {
    std::vector<DirEntry> entries;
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
      WalkDir& dir = dirs_[job.index];  // a deque: stays where it is
      std::vector<std::pair<std::string, FileId>> chain;
      if (!job.parent && job.index != 0) chain = chain_of(job.index);
      lock.unlock();

      int error = 0;
      HostDir fd = kNoDir;
      bool read_whole = false;
      std::vector<std::pair<size_t, size_t>> found;  // (entry, existing index or npos)
      try {
        fd = open_job(job, dir, chain, error);
        job.parent.reset();
        entries.clear();
        if (fd != kNoDir) {
          error =
              read_dir_entries(fd, pattern_, mask_, entries,
                               {.with_dates = options_.with_dates, .threads = 1, .rewind = false});
        }
        if (fd != kNoDir && error == 0) {
          read_whole = true;
          if (visit_) visit_(job.index, dir, OpenDir(fd, false), entries);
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
        dir.read = read_whole;
        dir.error = error;
        std::shared_ptr<SharedFd> shared;
        if (read_whole && !failure_) {
          for (DirEntry& e : entries) {
            // A link to a directory or another file system would make the
            // walk wander; the same directory met twice would make it loop.
            if (e.type != EntryType::kDirectory || e.is_link || e.device != start_id_.device) {
              continue;
            }
            const FileId id{e.device, e.inode};
            const auto [it, fresh] = seen_.emplace(id, dirs_.size());
            dirs_[job.index].children.push_back(it->second);
            if (!fresh) continue;
            WalkDir& child = dirs_.emplace_back();
            child.parent = job.index;
            child.name = std::move(e.name);
            child.attrib = e.attrib;
            child.id = id;
            child.depth = dirs_[job.index].depth + 1;
            if (!shared && held_ < budget_) {
              shared = std::make_shared<SharedFd>(fd, held_);
              fd = kNoDir;
            }
            jobs_.push_back({it->second, shared});
          }
        }
      } catch (...) {
        stop(std::current_exception());
      }
      close_dir(fd);
      // One large directory must not leave every thread holding room for it
      // for the rest of the walk.
      if (entries.capacity() > kKeptEntries) entries = {};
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
    for (const Job& job : jobs_) dirs_[job.index].error = ECANCELED;
    jobs_.clear();
  }

  // Called with the lock held: the run ends with the first failure.
  void stop(std::exception_ptr failure) {
    if (!failure_) failure_ = std::move(failure);
    jobs_.clear();
  }

  // With the lock held: the names and identities from the start down to `index`.
  std::vector<std::pair<std::string, FileId>> chain_of(size_t index) const {
    std::vector<std::pair<std::string, FileId>> chain;
    for (size_t at = index; at != 0; at = dirs_[at].parent) {
      chain.emplace_back(dirs_[at].name, dirs_[at].id);
    }
    return chain;  // deepest first
  }

  HostDir open_job(const Job& job, const WalkDir& dir,
                   const std::vector<std::pair<std::string, FileId>>& chain, int& error) {
    if (job.index == 0) return reopen_dir(start_fd_, error);
    if (options_.before_open) options_.before_open(dir);
    if (job.parent) return open_child_dir(job.parent->fd, dir.name, dir.id, error);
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
  std::deque<WalkDir> dirs_;
  std::unordered_map<FileId, size_t, FileIdHash> seen_;
};

}  // namespace

void Walker::read_all(std::string_view pattern, uint8_t attr_mask, const DirVisitor& visit,
                      const WalkOptions& options) {
  State& s = *state_;
  close_dir(s.cached_fd);
  s.cached_fd = kNoDir;
  s.cached_index = 0;
  TreeRead read(s.start_fd, s.start_id, pattern, attr_mask, visit, options);
  s.dirs = read.run();
}

std::vector<size_t> Walker::breadth_first() const {
  const std::deque<WalkDir>& dirs = state_->dirs;
  std::vector<char> listed(dirs.size(), 0);
  std::vector<size_t> order{0};
  listed[0] = 1;
  for (size_t at = 0; at < order.size(); ++at) {
    for (const size_t child : dirs[order[at]].children) {
      if (listed[child]) continue;
      listed[child] = 1;
      order.push_back(child);
    }
  }
  return order;
}

std::vector<size_t> Walker::depth_first(std::vector<size_t>* parent_at) const {
  const std::deque<WalkDir>& dirs = state_->dirs;
  std::vector<char> listed(dirs.size(), 0);
  std::vector<size_t> order{0};
  std::vector<size_t> parents{0};
  listed[0] = 1;
  std::vector<size_t> pending{0};  // positions in `order` still to be read
  while (!pending.empty()) {
    const size_t position = pending.back();
    pending.pop_back();
    const size_t first = order.size();
    for (const size_t child : dirs[order[position]].children) {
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
  if (index >= s.dirs.size()) return ENOENT;
  int error = 0;
  // From the cached directory where it lies on the way, else from the start.
  size_t from = 0;
  HostDir from_fd = s.start_fd;
  if (s.cached_fd != kNoDir) {
    for (size_t at = index;; at = s.dirs[at].parent) {
      if (at == s.cached_index) {
        from = at;
        from_fd = s.cached_fd;
        break;
      }
      if (at == 0) break;
    }
  }
  const HostDir fd = s.open_chain(index, from, from_fd, s.dirs, error, true);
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
  const std::deque<WalkDir>& dirs = state_->dirs;
  std::vector<const std::string*> names;
  for (size_t at = index; at != 0 && at < dirs.size(); at = dirs[at].parent) {
    names.push_back(&dirs[at].name);
  }
  std::string path = state_->dos_start;
  for (size_t i = names.size(); i-- > 0;) {
    if (path.empty() || path.back() != '\\') path += '\\';
    path += *names[i];
  }
  return path;
}

}  // namespace dos
