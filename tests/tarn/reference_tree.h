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
inline Tree reference_tree(const FileSpec& spec, uint8_t mask, uint64_t cluster) {
  Tree tree;
  std::vector<TreeNode>& nodes = tree.nodes;
  nodes.resize(1);
  tree.search_path = spec.path;
  // The search path of every node, built as the read goes down.
  std::vector<std::string> paths{spec.path};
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
    const std::string path = paths[current];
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
      child.name_offset = static_cast<uint32_t>(tree.names.size());
      child.name_size = static_cast<uint8_t>(f.name.size());
      tree.names += f.name;
      child.dir_attrib = f.attrib;
      child.parent = static_cast<uint32_t>(current);
      child.depth = nodes[current].depth + 1;
      nodes.push_back(child);
      paths.push_back(dir + f.name + "\\" + pattern);
      const auto added = static_cast<uint32_t>(nodes.size() - 1);
      if (!nodes[current].has_children) nodes[current].first_child = added;
      nodes[current].has_children = true;
      nodes[current].last_child = added;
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
  return tree;
}

}  // namespace tarn
