// Reading a tree: every directory is read once, by a few threads at a time,
// and the nodes are then assembled in the order a depth-first read in one
// thread gives them, so that neither the order nor a figure depends on which
// thread read what.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "dos/dir_reader.h"
#include "dos/drives.h"
#include "dos/find.h"
#include "dos/identity.h"
#include "dos/thread_signals.h"
#include "tarn/figures.h"
#include "tarn/read_progress.h"
#include "tarn/tree.h"

#include "tarn/ascii_case.h"

namespace tarn {
namespace {

struct FileIdHash {
  size_t operator()(const dos::FileId& id) const {
    return std::hash<uint64_t>()(id.inode * 0x9E3779B97F4A7C15ULL ^ id.device);
  }
};

// A subdirectory the walk may enter: it matches the pattern, is no link, and
// lies on the top node's file system.
struct Subdir {
  std::string name;
  uint8_t attrib = 0;
  dos::FileId id;
};

// What one directory holds for the tree.
struct DirContents {
  uint64_t own_bytes = 0;
  uint64_t own_space = 0;
  std::vector<Subdir> subdirs;  // in the order the directory search returned them
};

// Reads every directory below the top once, keyed by (device, inode).
class TreeWalk {
 public:
  TreeWalk(std::string pattern, uint8_t attr_mask, uint64_t cluster, uint64_t device,
           ReadProgress* progress)
      : pattern_(std::move(pattern)),
        mask_(attr_mask),
        cluster_(cluster),
        device_(device),
        progress_(progress) {}

  // `top_dos` is how the progress line names the top ("c:\\usr\\").
  void run(const std::string& top_host, const dos::FileId& top, std::string top_dos) {
    top_host_ = top_host;
    top_dos_ = std::move(top_dos);
    slot_of_.emplace(top, 0);
    contents_.emplace_back();
    jobs_.push_back({top_host, 0});
    // One thread per core, at most four: the work is system calls, and more
    // threads than cores would only take turns.
    const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
    std::vector<std::thread> helpers;
    {
      const dos::SignalsBlockedForNewThreads no_signals_for_helpers;
      for (unsigned i = 1; i < cores; ++i) {
        try {
          helpers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
          break;  // fewer threads read the same tree, only slower
        }
      }
    }
    work();
    for (std::thread& t : helpers) t.join();
    // Memory ran out in one of the threads: the run ends as it does when it
    // runs out anywhere else.
    if (out_of_memory_) throw std::bad_alloc();
  }

  // The contents of a directory the walk has read; null for one it has not.
  const DirContents* contents(const dos::FileId& id) const {
    const auto it = slot_of_.find(id);
    return it == slot_of_.end() ? nullptr : &contents_[it->second];
  }

 private:
  struct Job {
    std::string host;
    size_t slot;
  };

  void work() {
    std::vector<dos::DirEntryFacts> entries;
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return !jobs_.empty() || busy_ == 0; });
      if (jobs_.empty()) break;
      // The newest job first: the walk goes deep before wide and keeps the
      // queue short.
      Job job = std::move(jobs_.back());
      jobs_.pop_back();
      ++busy_;
      lock.unlock();

      DirContents read;
      bool read_whole = true;
      try {
        scan_tree_dir(job.host, entries, read);
        if (progress_ != nullptr) progress_->directory_read(dos_path(job.host), entries.size());
      } catch (const std::bad_alloc&) {
        read_whole = false;
      }

      lock.lock();
      bool queued = false;
      try {
        for (const Subdir& sub : read.subdirs) {
          if (!read_whole) break;
          if (!slot_of_.emplace(sub.id, contents_.size()).second) continue;
          contents_.emplace_back();
          jobs_.push_back({job.host + "/" + sub.name, contents_.size() - 1});
          queued = true;
        }
      } catch (const std::bad_alloc&) {
        read_whole = false;
      }
      contents_[job.slot] = std::move(read);
      if (!read_whole) {
        out_of_memory_ = true;
        jobs_.clear();
      }
      --busy_;
      if (queued || busy_ == 0) ready_.notify_all();
    }
    ready_.notify_all();
  }

  // Reads one directory: matching files add to its figures, matching
  // subdirectories the walk may enter are listed in the order found.
  void scan_tree_dir(const std::string& host, std::vector<dos::DirEntryFacts>& entries,
                     DirContents& read) const {
    entries.clear();
    dos::read_host_dir(host, pattern_, mask_, entries);
    for (dos::DirEntryFacts& e : entries) {
      if ((e.attrib & dos::kAttrDirectory) == 0) {
        read.own_bytes += e.size;
        read.own_space += cluster_round(e.size, cluster_);
        continue;
      }
      // A link to a directory or another file system would make the walk
      // wander; the same directory met twice would make it loop.
      if (e.is_link || e.device != device_) continue;
      read.subdirs.push_back({std::move(e.name), e.attrib, dos::FileId{e.device, e.inode}});
    }
  }

  // The DOS path of a directory below the top, for the progress line.
  std::string dos_path(const std::string& host) const {
    std::string path = top_dos_;
    if (host.size() > top_host_.size()) {
      std::string below = host.substr(top_host_.size() + 1);
      std::replace(below.begin(), below.end(), '/', '\\');
      path += below + "\\";
    }
    return path;
  }

  const std::string pattern_;
  const uint8_t mask_;
  const uint64_t cluster_;
  const uint64_t device_;
  ReadProgress* const progress_;
  std::string top_host_;
  std::string top_dos_;

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Job> jobs_;
  size_t busy_ = 0;
  bool out_of_memory_ = false;
  std::deque<DirContents> contents_;  // by slot
  std::unordered_map<dos::FileId, size_t, FileIdHash> slot_of_;
};

std::string top_name(const FileSpec& spec) {
  if (spec.dir == "\\") return "<root>";
  const std::string dir = spec.dir.substr(0, spec.dir.size() - 1);
  std::string name = dir.substr(dir.find_last_of('\\') + 1);
  upper_ascii(name);
  return name;
}

}  // namespace

std::vector<TreeNode> read_tree(const Lister& lister, const FileSpec& spec,
                                ReadProgress* progress) {
  std::vector<TreeNode> nodes(1);
  nodes[0].dir_name = top_name(spec);
  nodes[0].search_path = spec.path;
  const size_t cut = spec.path.find_last_of('\\') + 1;
  const std::string dir = spec.path.substr(0, cut);
  const std::string pattern = spec.path.substr(cut);
  const uint64_t cluster = lister.listing.disk.cluster_size;

  // A directory that cannot be found yields nothing, as its search would.
  std::vector<dos::FileId> ids(1);
  std::optional<TreeWalk> walk;
  const std::optional<dos::ResolvedPath> top = dos::resolve_path(dir);
  if (top && top->found) {
    if (const std::optional<dos::FileId> id = dos::file_id(top->host)) {
      ids[0] = *id;
      walk.emplace(pattern, lister.display.search_attrib, cluster, id->device, progress);
      walk->run(top->host, *id, dir);
    }
  }

  // Assembly in the order of a depth-first read: a directory's children are
  // appended together when it is read, and the read goes into them in order.
  if (walk) {
    std::set<dos::FileId> visited{ids[0]};
    std::vector<size_t> pending{0};
    while (!pending.empty()) {
      const size_t current = pending.back();
      pending.pop_back();
      const DirContents* read = walk->contents(ids[current]);
      if (read == nullptr) continue;
      nodes[current].own_bytes = read->own_bytes;
      nodes[current].own_space = read->own_space;
      const std::string& path = nodes[current].search_path;
      const std::string parent_dir = path.substr(0, path.find_last_of('\\') + 1);
      for (const Subdir& sub : read->subdirs) {
        if (!visited.insert(sub.id).second) continue;
        TreeNode child;
        child.dir_name = sub.name;
        child.search_path = parent_dir + sub.name + "\\" + pattern;
        child.dir_attrib = sub.attrib;
        child.parent = current;
        child.depth = nodes[current].depth + 1;
        nodes.push_back(std::move(child));
        ids.push_back(sub.id);
        if (!nodes[current].has_children) {
          nodes[current].has_children = true;
          nodes[current].first_child = nodes.size() - 1;
        }
        nodes[current].last_child = nodes.size() - 1;
      }
      if (nodes[current].has_children) {
        for (size_t child = nodes[current].last_child + 1; child-- > nodes[current].first_child;) {
          pending.push_back(child);
        }
      }
    }
  }

  for (TreeNode& node : nodes) {
    if (node.own_bytes == 0) node.own_space += cluster;
  }
  // Children always come after their parent, so summing backwards adds every
  // directory's totals into its parent after its own are complete.
  for (size_t i = nodes.size(); i-- > 0;) {
    nodes[i].total_bytes += nodes[i].own_bytes;
    nodes[i].total_space += nodes[i].own_space;
    if (i > 0) {
      nodes[nodes[i].parent].total_bytes += nodes[i].total_bytes;
      nodes[nodes[i].parent].total_space += nodes[i].total_space;
    }
  }
  return nodes;
}

}  // namespace tarn
