// Reading a tree: the walker of the DOS layer reads every directory once, by
// a few threads at a time, and the nodes are then assembled in the order a
// depth-first read in one thread gives them, so that neither the order nor a
// figure depends on which thread read what.
#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "dos/drives.h"
#include "dos/find.h"
#include "dos/identity.h"
#include "dos/walker.h"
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

// A file with more than one name: counted once in the whole tree, where the
// depth-first read first meets it.
struct SharedFile {
  dos::FileId id;
  uint64_t size = 0;
};

// The matching entries of one directory, directories and files of several
// names aside (they count 0 here, the latter where the read first meets them).
struct DirFigures {
  uint64_t own_bytes = 0;
  uint64_t own_space = 0;
};

// Gives the pages the walk freed back to the system before the nodes are
// made: freed blocks amid the heap would otherwise stay resident, and a large
// tree's nodes would come on top of them.
void return_free_memory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

std::string top_name(const FileSpec& spec) {
  if (spec.dir == "\\") return "<root>";
  const std::string dir = spec.dir.substr(0, spec.dir.size() - 1);
  std::string name = dir.substr(dir.find_last_of('\\') + 1);
  upper_ascii(name);
  return name;
}

}  // namespace

std::string_view Tree::name(size_t index) const {
  if (index == 0) return top_name;
  const TreeNode& node = nodes[index];
  return std::string_view(names).substr(node.name_offset, node.name_size);
}

std::string Tree::search_path_of(size_t index) const {
  const size_t cut = search_path.find_last_of('\\') + 1;
  std::vector<size_t> chain;  // index, its parent, ... below the top
  for (size_t at = index; at != 0; at = nodes[at].parent) chain.push_back(at);
  std::string path = search_path.substr(0, cut);
  for (size_t i = chain.size(); i-- > 0;) {
    path += name(chain[i]);
    path += '\\';
  }
  return path + search_path.substr(cut);
}

size_t Tree::add_child(size_t parent, std::string_view child_name, uint8_t attrib) {
  const size_t offset = names.size();
  const size_t size = std::min<size_t>(child_name.size(), 255);
  names.append(child_name.substr(0, size));
  return add_child(parent, offset, size, attrib);
}

size_t Tree::add_child(size_t parent, size_t name_offset, size_t name_size, uint8_t attrib) {
  const size_t index = nodes.size();
  TreeNode& child = nodes.emplace_back();
  TreeNode& up = nodes[parent];
  child.name_offset = static_cast<uint32_t>(name_offset);
  child.name_size = static_cast<uint8_t>(std::min<size_t>(name_size, 255));
  child.dir_attrib = attrib;
  child.parent = static_cast<uint32_t>(parent);
  child.depth = up.depth + 1;
  if (!up.has_children) {
    up.has_children = true;
    up.first_child = static_cast<uint32_t>(index);
  }
  up.last_child = static_cast<uint32_t>(index);
  return index;
}

Tree read_tree(const Lister& lister, const FileSpec& spec, ReadProgress* progress) {
  Tree tree;
  tree.nodes.resize(1);
  tree.top_name = top_name(spec);
  tree.search_path = spec.path;
  const size_t cut = spec.path.find_last_of('\\') + 1;
  const std::string dir = spec.path.substr(0, cut);
  const std::string pattern = spec.path.substr(cut);
  const uint64_t cluster = lister.listing.disk.cluster_size;

  // A directory that cannot be found yields nothing, as its search would.
  // Figures by the walker's index; files of several names apart, as few
  // directories hold any.
  std::deque<DirFigures> figures;  // grows by blocks, never twice its size
  std::unordered_map<size_t, std::vector<SharedFile>> shared;
  std::optional<dos::Walker> walk;
  const std::optional<dos::ResolvedPath> top = dos::resolve_path(dir);
  if (top && top->found) {
    int error = 0;
    walk = dos::Walker::open(top->host, dir, error);
  }
  if (walk) {
    std::mutex figures_mutex;
    // The progress line names the directory read last: the DOS path of each
    // directory, made from its parent's, which is always read before it.
    const bool report = progress != nullptr && progress->active();
    std::unordered_map<size_t, std::string> dos_paths;
    if (report) dos_paths.emplace(0, dir);
    walk->read_all(pattern, lister.display.search_attrib,
                   [&](size_t index, const dos::WalkDir& found, const dos::OpenDir&,
                       std::vector<dos::DirEntry>& entries, const dos::WalkPart& part) {
                     DirFigures read;
                     std::vector<SharedFile> several;
                     for (const dos::DirEntry& e : entries) {
                       if (e.type == dos::EntryType::kDirectory && !e.is_link) continue;
                       if (e.links > 1) {
                         several.push_back({{e.device, e.inode}, e.size});
                         continue;
                       }
                       read.own_bytes += e.size;
                       read.own_space += cluster_round(e.size, cluster);
                     }
                     std::string path;
                     {
                       // A large directory comes in parts: its figures are
                       // summed part by part, and count only when it was read
                       // whole.
                       const std::lock_guard lock(figures_mutex);
                       if (index >= figures.size()) figures.resize(index + 1);
                       DirFigures& sums = figures[index];
                       sums.own_bytes += read.own_bytes;
                       sums.own_space += read.own_space;
                       if (!several.empty()) {
                         std::vector<SharedFile>& kept = shared[index];
                         kept.insert(kept.end(), several.begin(), several.end());
                       }
                       if (part.last && !found.read) {
                         sums = {};
                         shared.erase(index);
                       }
                       if (report && part.last && found.read && index != 0) {
                         path = dos_paths[found.parent];
                         path.append(found.name).append("\\");
                         dos_paths.emplace(index, path);
                       }
                     }
                     if (report && part.last && found.read) {
                       progress->directory_read(index == 0 ? dir : path,
                                                part.entries_before + entries.size());
                     }
                   });
  }

  // Assembly in the order of a depth-first read: a directory's children are
  // appended together when it is read, and the read goes into them in order.
  // What each node needs is gathered from the walk's records in that order,
  // the walk and its figures go, and only then are the nodes made (their
  // names left where the walk put them): the records and the nodes never lie
  // in memory together.
  std::vector<TreeNode>& nodes = tree.nodes;
  std::unordered_map<size_t, std::vector<SharedFile>> shared_at;  // by position
  if (walk) {
    struct Placed {
      uint32_t walk_index = 0;
      uint32_t parent = 0;  // position of the parent
      uint32_t name_offset = 0;
      uint16_t name_size = 0;
      uint8_t attrib = 0;
    };
    const size_t count = walk->dir_count();
    std::deque<Placed> placed;  // by position; let go from the front as nodes are made
    std::vector<bool> listed(count, false);
    const auto place = [&](uint32_t index, uint32_t parent) {
      const dos::WalkDir found = walk->dir(index);
      const auto it = shared.find(index);
      if (it != shared.end()) shared_at.emplace(placed.size(), std::move(it->second));
      placed.push_back({index, parent, static_cast<uint32_t>(walk->name_offset(index)),
                        static_cast<uint16_t>(std::min<size_t>(found.name.size(), 255)),
                        found.attrib});
      listed[index] = true;
    };
    place(0, 0);
    std::vector<uint32_t> pending{0};  // positions still to be read
    while (!pending.empty()) {
      const uint32_t position = pending.back();
      pending.pop_back();
      const size_t first = placed.size();
      for (const uint32_t child : walk->children(placed[position].walk_index)) {
        if (!listed[child]) place(child, position);
      }
      for (size_t p = placed.size(); p-- > first;) pending.push_back(static_cast<uint32_t>(p));
    }
    listed = {};
    shared = {};
    tree.names = walk->take_names();
    walk.reset();
    return_free_memory();

    // The nodes' pages are written one after another as the gathered facts
    // before them are let go, and those pages given back now and then: the
    // two never lie in memory whole together.
    constexpr size_t kGiveBackEvery = 8192;
    nodes.reserve(placed.size());
    for (size_t position = 0; !placed.empty(); ++position) {
      const Placed p = placed.front();
      placed.pop_front();
      const size_t at =
          position == 0 ? 0 : tree.add_child(p.parent, p.name_offset, p.name_size, p.attrib);
      if (p.walk_index < figures.size()) {
        nodes[at].own_bytes = figures[p.walk_index].own_bytes;
        nodes[at].own_space = figures[p.walk_index].own_space;
      }
      if (position % kGiveBackEvery == kGiveBackEvery - 1) return_free_memory();
    }
    figures = {};
    // A file of several names counts in the first directory the read meets
    // it in: the nodes in the order a read in one thread reads them.
    if (!shared_at.empty()) {
      std::unordered_set<dos::FileId, FileIdHash> counted;
      std::vector<size_t> pending_nodes{0};
      while (!pending_nodes.empty()) {
        const size_t position = pending_nodes.back();
        pending_nodes.pop_back();
        TreeNode& node = nodes[position];
        const auto it = shared_at.find(position);
        if (it != shared_at.end()) {
          for (const SharedFile& file : it->second) {
            if (!counted.insert(file.id).second) continue;
            node.own_bytes += file.size;
            node.own_space += cluster_round(file.size, cluster);
          }
        }
        if (node.has_children) {
          for (size_t child = node.last_child + 1; child-- > node.first_child;) {
            pending_nodes.push_back(child);
          }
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
  return tree;
}

}  // namespace tarn
