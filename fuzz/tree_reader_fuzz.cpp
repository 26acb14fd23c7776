// The threaded tree reader against a plain depth-first read through
// find-first, on small trees of arbitrary names made for each input.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dos/attributes.h"
#include "dos/drives.h"
#include "dos/find.h"
#include "dos/identity.h"
#include "fuzz/fuzz_input.h"
#include "settings/defaults.h"
#include "tarn/figures.h"
#include "tarn/file_spec.h"
#include "tarn/tree.h"
#include "tests/tarn/reference_tree.h"

namespace {

constexpr uint64_t kCluster = 4096;

bool same(const tarn::Tree& tree_a, const tarn::Tree& tree_b, size_t index) {
  const tarn::TreeNode& a = tree_a.nodes[index];
  const tarn::TreeNode& b = tree_b.nodes[index];
  return tree_a.search_path_of(index) == tree_b.search_path_of(index) && a.parent == b.parent &&
         a.depth == b.depth && a.dir_attrib == b.dir_attrib && a.has_children == b.has_children &&
         a.first_child == b.first_child && a.last_child == b.last_child &&
         a.own_bytes == b.own_bytes && a.own_space == b.own_space &&
         a.total_bytes == b.total_bytes && a.total_space == b.total_space;
}

// A host name from the input: no slash, no NUL, never "." or "..".
// A host name the reference can reach: find-first walks by DOS paths, where a
// backslash separates, so a name holding one (which the tree reader reads as
// itself, by descriptor) has no DOS path to compare by.
std::string host_name(std::string text) {
  std::erase(text, '/');
  std::erase(text, '\\');
  if (text.empty() || text == "." || text == "..") return {};
  return text.substr(0, 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const uint8_t mask = input.byte() & 0x37;
  std::string pattern = input.text();
  std::erase(pattern, '\\');
  std::erase(pattern, '/');
  if (pattern.empty()) pattern = "*.*";

  const std::string root = fuzz::test_drive() + "/tree";
  std::filesystem::remove_all(root);
  mkdir(root.c_str(), 0755);
  // Records: kind (directory, file or link back up), the parent among the
  // directories made so far, the name, a size for files.
  std::vector<std::string> dirs{root};
  for (int n = 0; n < 24 && !input.empty(); ++n) {
    const uint8_t kind = input.byte();
    const std::string& parent = dirs[input.byte() % dirs.size()];
    const std::string name = host_name(input.text());
    if (name.empty()) continue;
    const std::string path = parent + "/" + name;
    switch (kind % 3) {
      case 0:
        if (mkdir(path.c_str(), 0755) == 0) dirs.push_back(path);
        break;
      case 1: {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
          FUZZ_CHECK(ftruncate(fd, input.byte() * 37) == 0);
          close(fd);
        }
        break;
      }
      default:
        symlinkat(root.c_str(), AT_FDCWD, path.c_str());
        break;
    }
  }

  fuzz::use_test_drive();
  tarn::FileSpec spec;
  spec.path = "c:\\tree\\" + pattern;
  tarn::split_spec(spec);
  tarn::Lister lister = tarn::make_lister(settings::default_settings());
  lister.display.search_attrib = mask;
  lister.listing.disk.cluster_size = kCluster;
  const tarn::Tree got = tarn::read_tree(lister, spec);
  const tarn::Tree want = tarn::reference_tree(spec, mask, kCluster);
  FUZZ_CHECK(got.nodes.size() == want.nodes.size());
  for (size_t i = 0; i < got.nodes.size(); ++i) {
    FUZZ_CHECK(same(got, want, i));
    if (i > 0) FUZZ_CHECK(got.name(i) == want.name(i));
  }
  return 0;
}
