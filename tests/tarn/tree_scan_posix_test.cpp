// Reading a tree: the threaded read must give exactly the nodes that a plain
// depth-first read through find-first gives, links and loops left out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dos/attributes.h"
#include "dos/drives.h"
#include "dos/find.h"
#include "dos/identity.h"
#include "settings/defaults.h"
#include "tarn/figures.h"
#include "tarn/file_spec.h"
#include "tarn/tree.h"
#include "tests/tarn/reference_tree.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kCluster = 4096;

std::string describe(const Tree& tree, size_t index) {
  const TreeNode& n = tree.nodes[index];
  return tree.search_path_of(index) + " parent=" + std::to_string(n.parent) +
         " depth=" + std::to_string(n.depth) + " attrib=" + std::to_string(n.dir_attrib) +
         " children=" +
         (n.has_children ? std::to_string(n.first_child) + ".." + std::to_string(n.last_child)
                         : "none") +
         " own=" + std::to_string(n.own_bytes) + "/" + std::to_string(n.own_space) +
         " total=" + std::to_string(n.total_bytes) + "/" + std::to_string(n.total_space);
}

class TreeScanTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tarn_tree_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    dos::init_drives({{'D', root_.string(), ""}}, root_.string());
  }
  void TearDown() override {
    dos::init_drives();
    fs::remove_all(root_);
  }
  void file(const std::string& relative, size_t size) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << std::string(size, 'x');
  }
  Tree read(const std::string& dos_path, uint8_t mask) {
    FileSpec spec;
    spec.path = dos_path;
    split_spec(spec);
    lister_.display.search_attrib = mask;
    lister_.listing.disk.cluster_size = kCluster;
    return read_tree(lister_, spec);
  }
  void expect_same_as_reference(const std::string& dos_path, uint8_t mask) {
    SCOPED_TRACE(dos_path + " mask " + std::to_string(mask));
    FileSpec spec;
    spec.path = dos_path;
    split_spec(spec);
    const Tree want = reference_tree(spec, mask, kCluster);
    const Tree got = read(dos_path, mask);
    ASSERT_EQ(got.nodes.size(), want.nodes.size());
    for (size_t i = 1; i < got.nodes.size(); ++i) {
      EXPECT_EQ(got.name(i), want.name(i)) << i;
      EXPECT_EQ(describe(got, i), describe(want, i)) << i;
    }
    EXPECT_EQ(describe(got, 0), describe(want, 0));
  }

  fs::path root_;
  Lister lister_ = make_lister(settings::default_settings());
};

TEST_F(TreeScanTest, SameNodesAndFiguresAsADepthFirstReadThroughFindFirst) {
  // Wide and deep enough that several threads share the work, with every
  // kind of entry the read must treat as find-first does.
  for (int a = 0; a < 12; ++a) {
    for (int b = 0; b < 6; ++b) {
      const std::string dir = "a" + std::to_string(a) + "/b" + std::to_string(b) + "/";
      file(dir + "f" + std::to_string(a * b) + ".c", static_cast<size_t>(a * 1000 + b));
      file(dir + "g.txt", static_cast<size_t>(b));
      if (b % 3 == 0) fs::create_directories(root_ / (dir + "leaf.c"));
    }
  }
  file("src.c/deep.c/x.c", 5000);
  file("src.c/plain/y.c", 7);
  file(".hidden/inside.c", 300);
  file("vis/.dotfile.c", 11);
  file("A long name with spaces.and.dots/n", 123);
  file("marked/hidden.c", 40);
  file("marked/system.c", 50);
  fs::create_directories(root_ / "marked/sysdir/under");
  file("marked/sysdir/under/z.c", 60);
  // Links count as what they point to, but a link to a directory is never
  // entered, and a link back up would loop.
  fs::create_symlink(root_ / "a1", root_ / "link_to_dir.c");
  fs::create_symlink("..", root_ / "a2/up");
  fs::create_symlink(root_ / "src.c/plain/y.c", root_ / "vis/link.c");
  fs::create_symlink(root_ / "nowhere", root_ / "vis/dangling.c");
  ASSERT_EQ(mkfifo((root_ / "vis/pipe.c").c_str(), 0600), 0);

  // Attributes stored by a file server or emulator decide as they do for
  // find-first, where the file system can hold them.
  const bool stored = dos::set_attributes("d:\\marked\\hidden.c", dos::kAttrHidden) &&
                      dos::set_attributes("d:\\marked\\system.c", dos::kAttrSystem) &&
                      dos::set_attributes("d:\\marked\\sysdir", dos::kAttrSystem);
  if (stored) {
    const std::vector<TreeNode> all = read("d:\\marked\\????????.???", 0x12).nodes;
    ASSERT_EQ(all.size(), 1u) << "a system directory is not entered";
    EXPECT_EQ(all[0].own_bytes, 40u) << "hidden counts with option a, system never";
    EXPECT_EQ(read("d:\\marked\\????????.???", 0x10).nodes[0].own_bytes, 0u);
  }

  for (const char* pattern : {"d:\\????????.???", "d:\\*.c", "d:\\a3\\????????.???"}) {
    for (uint8_t mask : {uint8_t{0x10}, uint8_t{0x12}}) expect_same_as_reference(pattern, mask);
  }
}

TEST_F(TreeScanTest, LinksToDirectoriesAreNeverEntered) {
  file("real/f", 10);
  fs::create_symlink(root_ / "real", root_ / "alias");
  fs::create_symlink(root_, root_ / "real/loop");
  const Tree tree = read("d:\\????????.???", 0x12);
  const std::vector<TreeNode>& nodes = tree.nodes;
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(tree.name(1), "real");
  EXPECT_FALSE(nodes[1].has_children);
  // The links count their own bytes only: never what lies behind them.
  const uint64_t links = root_.string().size() * 2 + std::string("/real").size();
  EXPECT_EQ(nodes[0].total_bytes, 10u + links);
}

// An independent count of the bytes below `root`: every entry on its file
// system but directories, each (device, inode) once, a link by its own size.
uint64_t independent_count(const fs::path& root) {
  const std::string command = "find '" + root.string() + "' -xdev ! -type d -printf '%D %i %s\\n'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  std::set<std::pair<uint64_t, uint64_t>> seen;
  uint64_t total = 0;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long size = 0;
  while (std::fscanf(pipe, "%llu %llu %llu", &device, &inode, &size) == 3) {
    if (seen.insert({device, inode}).second) total += size;
  }
  pclose(pipe);
  return total;
}

TEST_F(TreeScanTest, TopTotalIsTheTrueCountOfLinksHardLinksAndDeepChains) {
  const fs::path outside = root_.string() + "_outside";
  fs::create_directories(outside / "dir");
  std::ofstream(outside / "dir/inner") << std::string(5000, 'i');
  { std::ofstream big(outside / "big"); }
  fs::resize_file(outside / "big", uint64_t{5} << 30);  // sparse: 5 GB that take no room
  file("small", 13);
  fs::create_symlink(outside / "big", root_ / "to_big");
  fs::create_symlink(outside / "dir", root_ / "to_dir");
  fs::create_symlink(root_ / "nowhere", root_ / "dangling");
  file("h/one", 1000);
  fs::create_directories(root_ / "k");
  fs::create_hard_link(root_ / "h/one", root_ / "k/two");
  fs::create_hard_link(root_ / "h/one", root_ / "h/three");
  // A chain of 30 levels of 200-character names, about 6,000 characters deep.
  const std::string long_name(200, 'n');
  int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < 30; ++level) {
    ASSERT_EQ(mkdirat(fd, long_name.c_str(), 0755), 0);
    const int f = openat(fd, "data", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(write(f, "0123456789", 10), 10);
    close(f);
    const int next = openat(fd, long_name.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
  }
  close(fd);

  const uint64_t want = independent_count(root_);
  const std::vector<TreeNode> nodes = read("d:\\????????.???", 0x16).nodes;
  fs::remove_all(outside);
  EXPECT_EQ(nodes.size(), 3u + 30) << "root, h, k and every level of the chain";
  EXPECT_EQ(nodes[0].total_bytes, want);
  EXPECT_LT(nodes[0].total_bytes, uint64_t{1} << 20) << "nothing behind a link is counted";
}

TEST_F(TreeScanTest, HostNameWithABackslashIsReadAsItselfNotAsAPath) {
  // A DOS path cannot name odd\name; the host directory is read all the same,
  // and never mistaken for odd/name.
  file("odd\\name/f", 10);
  file("odd/name/g", 99);
  const Tree tree = read("d:\\????????.???", 0x12);
  EXPECT_EQ(tree.nodes[0].total_bytes, 109u);
  for (size_t i = 1; i < tree.nodes.size(); ++i) {
    if (tree.name(i) == "odd\\name") {
      EXPECT_EQ(tree.nodes[i].own_bytes, 10u);
    }
  }
}

TEST_F(TreeScanTest, MissingTopDirectoryYieldsOneEmptyNode) {
  const Tree tree = read("d:\\gone\\????????.???", 0x12);
  const std::vector<TreeNode>& nodes = tree.nodes;
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(tree.name(0), "GONE");
  EXPECT_EQ(nodes[0].total_bytes, 0u);
  EXPECT_EQ(nodes[0].total_space, kCluster);
}

}  // namespace
}  // namespace tarn
