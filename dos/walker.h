// Walks over whole directory trees, for the tree view and the cleanup
// program. Every directory is opened relative to its parent's open handle
// (never through a link) and checked against the identity (device and inode,
// or volume and file index) its parent's listing reported, so that
//  - no path length limits the walk (a chain deeper than PATH_MAX is read whole),
//  - a symbolic link to a directory is never entered, nor a directory that
//    was swapped for a link or for another directory after it was listed,
//  - the walk stays on the file system of its start and never reads a
//    directory twice (device and inode), so it cannot loop or wander.
// Deletion and attribute changes go through the same handles, never through
// a path string. The primitives are the backend's (host_dir.h).
//
// Typical use (the cleanup program):
//   int error = 0;
//   std::optional<dos::Walker> walk = dos::Walker::open("/srv/data", "D:\\", error);
//   walk->read_all("*.*", kAttrEveryEntry);                   // every directory, once
//   for (size_t index : walk->breadth_first()) {    // the root, then level by level
//     show(walk->dos_path(index));
//     dos::OpenDir dir;
//     if (walk->open_dir(index, dir) != 0) continue; // gone or replaced: skipped
//     std::vector<dos::DirEntry> entries;
//     dir.read("*.*", kAttrEveryEntry, entries);
//     for (const dos::DirEntry& e : entries)
//       if (e.type == dos::EntryType::kRegular && wanted(e)) dir.remove(e.name);
//   }
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dir_entries.h"
#include "dos/host_dir.h"
#include "dos/identity.h"
#include "dos/open_dir.h"

namespace dos {

// One directory the walk has found, as a view of the walk's compact record
// (index 0 is the start). Its name lies in the walk's own storage and stays
// valid while the walker lives; the one handed to a visitor or to
// `before_open` is valid for that call.
struct WalkDir {
  size_t parent = 0;      // the directory whose listing found it; the start is its own parent
  std::string_view name;  // host name as listed; empty for the start
  FileId id;              // device and inode, as the parent's listing reported them
  uint8_t attrib = kAttrDirectory;
  int error = 0;      // errno of the failed open or read, 0 when read whole
  bool read = false;  // its listing was read (false: it could not be opened or read)
};

class Walker;

// Every directory a walk found, by index (index 0 the start).
class WalkDirs {
 public:
  class Iterator {
   public:
    Iterator(const Walker& walker, size_t at) : walker_(&walker), at_(at) {}
    WalkDir operator*() const;
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const Walker* walker_;
    size_t at_;
  };
  explicit WalkDirs(const Walker& walker) : walker_(walker) {}
  size_t size() const;
  WalkDir operator[](size_t index) const;
  Iterator begin() const { return Iterator(walker_, 0); }
  Iterator end() const { return Iterator(walker_, size()); }

 private:
  const Walker& walker_;
};

// Which part of a directory's entries a visitor is handed: a walk reads a
// large directory in parts, so that its listing never lies in memory whole.
struct WalkPart {
  // The directory's last part. Only there does `dir.read` tell whether the
  // listing was read whole; when not, the earlier parts were incomplete.
  bool last = true;
  size_t entries_before = 0;  // entries handed over in its earlier parts
};

// What a walk reports of every directory it reads, from several threads at
// once (one thread for all the parts of one directory; never a directory
// twice). `entries` are those the pattern and mask admitted, in the order
// found; the visitor may keep or move them. A directory that could not be
// opened is not reported.
using DirVisitor = std::function<void(size_t index, const WalkDir& dir, const OpenDir& open,
                                      std::vector<DirEntry>& entries, const WalkPart& part)>;

struct WalkOptions {
  unsigned threads = 0;     // 0: one per core, at most four
  bool with_dates = false;  // read the dates of the entries handed to the visitor
  // Test hook, called just before a directory other than the start is opened
  // (from any reading thread). The walker's test uses it to swap a directory
  // for a link or another directory between the listing and the open.
  std::function<void(const WalkDir& dir)> before_open;
  // false: neither the visitor nor the caller uses attribute bits (of the
  // entries or of the directories); see ReadOptions::attributes.
  bool attributes = true;
  // Set from another thread to end the read early (a user's Ctrl-Break): no
  // directory is opened once it is seen, and read_all returns as soon as the
  // reads under way are done. Directories left unread have `read` false and
  // the error ECANCELED.
  const std::atomic<bool>* stop = nullptr;
};

class Walker {
 public:
  // Starts a walk at the host directory `host_dir` (a symbolic link at the
  // start itself is followed, as a drive's root may be one; none below it
  // is). The path may be longer than PATH_MAX. `dos_start` is the DOS path
  // the start is shown as ("C:\\" or "C:\\UTIL"). nullopt, with `error` set
  // to the errno, when it cannot be opened as a directory.
  static std::optional<Walker> open(const std::string& host_dir, std::string dos_start, int& error);
  // The same over a directory the caller has opened; the walker owns `dir`.
  Walker(HostDir dir, std::string dos_start);
  ~Walker();
  Walker(Walker&&) noexcept;
  Walker& operator=(Walker&&) noexcept;
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;

  // Reads every directory below the start once, several at a time: the
  // entries of each that the DOS pattern and the attribute mask admit go to
  // `visit` (when given), and its matching subdirectories that are no links,
  // lie on the start's file system and were not read before are read in
  // turn. Fills dirs(). A directory that cannot be opened or read yields
  // nothing below it (its error is kept in its WalkDir). Throws
  // std::bad_alloc when memory ran out in any thread, after every thread has
  // stopped.
  void read_all(std::string_view pattern, uint8_t attr_mask, const DirVisitor& visit = {},
                const WalkOptions& options = {});

  // Every directory found, index 0 the start (after read_all).
  WalkDirs dirs() const;
  size_t dir_count() const;
  WalkDir dir(size_t index) const;
  // The subdirectories the walk may enter, in the order the directory search
  // returned them (as indexes). A directory met a second time through
  // another name (a bind mount) appears under both parents but is read once;
  // breadth_first() and depth_first() take it where they meet it first.
  std::span<const uint32_t> children(size_t index) const;
  // Levels below the start.
  size_t depth(size_t index) const;
  FileId start_id() const;

  // Every directory's name, one after another (dir(i).name lies at
  // name_offset(i)): handed over to a caller that keeps the names, such as
  // the tree view, which then needs no copy. The walker keeps its records but
  // no names: afterwards only children(), depth() and the orders may be used.
  std::string take_names();
  size_t name_offset(size_t index) const;

  // The directories in the order a breadth-first search from the start gives
  // them: the start, then each directory's subdirectories in the order its
  // search returned them, appended as found (a queue). Each directory once.
  std::vector<size_t> breadth_first() const;
  // The directories as a depth-first read in one thread appends them: the
  // start; when a directory is read, its subdirectories are appended together
  // (consecutive), then the read goes into each of them in turn. Each
  // directory once, where first met in this order. `parent_at` (when given)
  // receives for every position the position of its parent (0 for the start).
  std::vector<size_t> depth_first(std::vector<size_t>* parent_at = nullptr) const;

  // Opens directory `index` again, relative to its parent's handle
  // (reopened from the start as needed), checking at every step that the
  // directory is the one listed. 0, or the errno: ESTALE when a directory was
  // replaced since the walk listed it, ELOOP or ENOTDIR when a link or a file
  // stands in its place (never followed). Not for several threads at once.
  int open_dir(size_t index, OpenDir& out);
  // The start itself, opened again (a new handle).
  int open_start(OpenDir& out) const;

  // The DOS-style path of directory `index` for a status line: `dos_start`
  // and the host names below it joined by backslashes ("C:\\DOS\\UTIL").
  std::string dos_path(size_t index) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace dos
