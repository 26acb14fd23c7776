// A second form of the tree read, for the tests and the fuzzer that check the
// threaded tree reader against it.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dos/attributes.h"
#include "dos/drives.h"
#include "dos/find.h"
#include "dos/identity.h"
#include "tarn/figures.h"
#include "tarn/file_spec.h"
#include "tarn/tree.h"

namespace tarn {

// A node's totals by their definition: its own figures plus its children's
// totals, recursively. Kept apart from the reader's level-by-level sums, so
// that a fault there shows.
inline void add_totals(std::vector<TreeNode>& nodes, size_t index) {
  TreeNode& node = nodes[index];
  node.total_bytes = node.own_bytes;
  node.total_space = node.own_space;
  if (!node.has_children) return;
  for (size_t child = node.first_child; child <= node.last_child; ++child) {
    add_totals(nodes, child);
    nodes[index].total_bytes += nodes[child].total_bytes;
    nodes[index].total_space += nodes[child].total_space;
  }
}

// The tree as one thread reads it with find-first: scan a directory, append
// its subdirectories, go into them in order. Empty when the start cannot be
// reached. The tree reader must give the same nodes.
inline std::vector<TreeNode> reference_tree(const FileSpec& spec, uint8_t mask, uint64_t cluster) {
  std::vector<TreeNode> nodes(1);
  nodes[0].search_path = spec.path;
  const size_t cut = spec.path.find_last_of('\\') + 1;
  const std::string pattern = spec.path.substr(cut);
  const std::optional<std::string> host = dos::host_path(spec.dir_path);
  const std::optional<dos::FileId> top = host ? dos::file_id(*host) : std::nullopt;
  if (!top) return {};
  std::set<dos::FileId> visited{*top};
  std::vector<size_t> pending{0};
  while (!pending.empty()) {
    const size_t current = pending.back();
    pending.pop_back();
    const std::string path = nodes[current].search_path;
    const std::string dir = path.substr(0, path.find_last_of('\\') + 1);
    dos::FileSearch search;
    for (bool found = search.first(path, mask); found; found = search.next()) {
      const dos::FoundEntry& f = search.entry();
      if (f.name == "." || f.name == "..") continue;
      // A link counts its own bytes and is never entered, whatever it points to.
      if ((f.attrib & dos::kAttrDirectory) == 0 || f.is_link) {
        nodes[current].own_bytes += f.size;
        nodes[current].own_space += cluster_round(f.size, cluster);
        continue;
      }
      if (f.device != top->device) continue;
      if (!visited.insert({f.device, f.inode}).second) continue;
      TreeNode child;
      child.dir_name = f.name;
      child.search_path = dir + f.name + "\\" + pattern;
      child.dir_attrib = f.attrib;
      child.parent = current;
      child.depth = nodes[current].depth + 1;
      nodes.push_back(child);
      if (!nodes[current].has_children) nodes[current].first_child = nodes.size() - 1;
      nodes[current].has_children = true;
      nodes[current].last_child = nodes.size() - 1;
    }
    for (size_t c = nodes[current].last_child + 1;
         nodes[current].has_children && c-- > nodes[current].first_child;) {
      pending.push_back(c);
    }
  }
  for (TreeNode& n : nodes) {
    if (n.own_bytes == 0) n.own_space += cluster;
  }
  add_totals(nodes, 0);
  return nodes;
}

}  // namespace tarn
