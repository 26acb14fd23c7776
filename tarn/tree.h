// The directory tree view: for each file spec of a group, the tree of
// directories below it with the bytes and disk space of every branch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/attribute_bits.h"
#include "tarn/lister.h"

namespace tarn {

class ReadProgress;

// One directory of a tree: only what its line and the sums need, its name
// kept in the tree's arena. Indexes are 32-bit: four billion directories are
// beyond any file system a tree reads.
struct TreeNode {
  uint64_t own_bytes = 0;    // matching files in this directory
  uint64_t total_bytes = 0;  // own_bytes plus every directory below
  uint64_t own_space = 0;    // their clusters, one cluster when own_bytes is 0
  uint64_t total_space = 0;
  uint32_t name_offset = 0;  // the name is names[name_offset, +name_size)
  uint32_t parent = 0;       // index of the parent; the top node is its own parent
  uint32_t first_child = 0;  // children are [first_child, last_child]
  uint32_t last_child = 0;   // both 0 without children (index 0 is the top node)
  uint32_t depth = 0;        // levels below the top node
  uint8_t name_size = 0;     // a host name is at most 255 bytes
  uint8_t dir_attrib = dos::kAttrDirectory;
  bool has_children = false;
};

// A tree read: the nodes and every name in one arena, children of a node at
// consecutive indexes in the order the directory search returned them.
struct Tree {
  std::vector<TreeNode> nodes;
  std::string names;        // every node's name, one after another
  std::string top_name;     // "<root>" or the upper-cased name of the top directory
  std::string search_path;  // the top node's: drive, directory and the file spec's pattern

  // The name as found ("<root>" or the upper-cased name for the top).
  std::string_view name(size_t index) const;
  // Drive, directory and pattern of the search that read node `index`.
  std::string search_path_of(size_t index) const;
  // Appends a node named `name` below `parent` (children of one parent
  // appended together) and returns its index.
  size_t add_child(size_t parent, std::string_view name, uint8_t attrib);
  // The same for a name that lies in `names` already (or will, before it is
  // read) at `name_offset`.
  size_t add_child(size_t parent, size_t name_offset, size_t name_size, uint8_t attrib);
};

// Reads the tree below one file spec: nodes in the order of a
// depth-first read (a directory's children together, when it is read), node 0
// the top, sizes summed from the deepest level up. Never enters a symbolic
// link to a directory, never leaves the top node's file system, never visits
// a directory twice. Directories are read by several threads; the result is
// the same as one thread's. Each directory read is reported to `progress`
// when one is given.
Tree read_tree(const Lister& lister, const FileSpec& spec, ReadProgress* progress = nullptr);

// Draws one tree for every file spec `first` to `last` of spec_table.
void draw_tree(Lister& lister, size_t first, size_t last);

}  // namespace tarn
