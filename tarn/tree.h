// The directory tree view: for each file spec of a group, the tree of
// directories below it with the bytes and disk space of every branch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/attribute_bits.h"
#include "tarn/lister.h"

namespace tarn {

class ReadProgress;

// One directory of a tree. Children occupy consecutive indexes, in the order
// the directory search returned them.
struct TreeNode {
  std::string dir_name;     // as found; "<root>" or the upper-cased name for the top
  std::string search_path;  // drive, directory and the file spec's pattern
  size_t parent = 0;        // index of the parent; the top node is its own parent
  uint8_t dir_attrib = dos::kAttrDirectory;
  uint64_t own_bytes = 0;    // matching files in this directory
  uint64_t total_bytes = 0;  // own_bytes plus every directory below
  uint64_t own_space = 0;    // their clusters, one cluster when own_bytes is 0
  uint64_t total_space = 0;
  int depth = 0;           // levels below the top node
  size_t first_child = 0;  // children are [first_child, last_child]
  size_t last_child = 0;   // both 0 without children (index 0 is the top node)
  bool has_children = false;
};

// Reads the tree below one file spec: nodes in the order of a
// depth-first read (a directory's children together, when it is read), node 0
// the top, sizes summed from the deepest level up. Never enters a symbolic
// link to a directory, never leaves the top node's file system, never visits
// a directory twice. Directories are read by several threads; the result is
// the same as one thread's. Each directory read is reported to `progress`
// when one is given.
std::vector<TreeNode> read_tree(const Lister& lister, const FileSpec& spec,
                                ReadProgress* progress = nullptr);

// Draws one tree for every file spec `first` to `last` of spec_table.
void draw_tree(Lister& lister, size_t first, size_t last);

}  // namespace tarn
