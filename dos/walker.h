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
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dir_entries.h"
#include "dos/host_dir.h"
#include "dos/identity.h"
#include "dos/open_dir.h"

namespace dos {

// One directory the walk has found. Index 0 is the start.
struct WalkDir {
  size_t parent = 0;  // the directory whose listing found it; the start is its own parent
  std::string name;   // host name as listed; empty for the start
  FileId id;          // device and inode, as the parent's listing reported them
  int depth = 0;      // levels below the start
  uint8_t attrib = kAttrDirectory;
  // The subdirectories the walk may enter, in the order the directory search
  // returned them (as indexes of this list). A directory met a second time
  // through another name (a bind mount) appears under both parents but is
  // read once; breadth_first() and depth_first() take it where they meet it
  // first.
  std::vector<size_t> children;
  int error = 0;      // errno of the failed open or read, 0 when read whole
  bool read = false;  // its listing was read (false: it could not be opened or read)
};

// What a walk reports of every directory it reads, from several threads at
// once (never twice for one index). `entries` are those the pattern and mask
// admitted, in the order found; the visitor may keep or move them.
using DirVisitor = std::function<void(size_t index, const WalkDir& dir, const OpenDir& open,
                                      std::vector<DirEntry>& entries)>;

struct WalkOptions {
  unsigned threads = 0;     // 0: one per core, at most four
  bool with_dates = false;  // read the dates of the entries handed to the visitor
  // Test hook, called just before a directory other than the start is opened
  // (from any reading thread). The walker's test uses it to swap a directory
  // for a link or another directory between the listing and the open.
  std::function<void(const WalkDir& dir)> before_open;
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

  // Every directory found, index 0 the start (after read_all). A deque: the
  // list grows while it is read and is handed over without a copy.
  const std::deque<WalkDir>& dirs() const;
  FileId start_id() const;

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
