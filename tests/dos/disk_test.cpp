#include "dos/disk.h"

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "dos/identity.h"
#include "temp_tree.h"

namespace {

constexpr int kDriveD = 3;
constexpr int kDriveE = 4;
constexpr int kDriveF = 5;

TEST(Disk, FiguresOfAMappedDriveAndNoneForAMissingOne) {
  dos_test::TempTree tree;
  dos::init_drives({{'D', tree.root(), "WORK.DAT"}, {'E', tree.path("gone"), ""}}, "/");
  const std::optional<dos::DiskFigures> figures = dos::disk_figures(kDriveD);
  ASSERT_TRUE(figures);
  EXPECT_GT(figures->cluster_bytes, 0u);
  EXPECT_GT(figures->capacity_bytes, 0u);
  EXPECT_GT(figures->free_bytes, 0u);
  EXPECT_LE(figures->free_bytes, figures->capacity_bytes);
  EXPECT_EQ(figures->capacity_bytes % figures->cluster_bytes, 0u);
  EXPECT_TRUE(dos::disk_figures(2));  // C: is the host root (on Windows, the system's C:)

  EXPECT_EQ(dos::disk_figures(kDriveE), std::nullopt);  // mapped to nothing
  EXPECT_EQ(dos::disk_figures(kDriveF), std::nullopt);  // not mapped
  EXPECT_EQ(dos::disk_figures(-1), std::nullopt);
  EXPECT_EQ(dos::disk_figures(26), std::nullopt);

  EXPECT_EQ(dos::volume_label(kDriveD), "WORK.DAT");
  EXPECT_EQ(dos::volume_label(kDriveE), "");
  EXPECT_EQ(dos::volume_label(kDriveF), "");
}

TEST(FileIdentity, TellsOneFileAndOneFileSystem) {
  dos_test::TempTree tree;
  tree.dir("a");
#ifdef _WIN32
  // Another spelling of the same name: names there are found ignoring case.
  EXPECT_EQ(dos::file_id(tree.path("a")), dos::file_id(tree.path("A")));
  ASSERT_TRUE(dos::file_id(tree.path("a")).has_value());
#else
  symlink(tree.path("a").c_str(), tree.path("alias").c_str());
  EXPECT_EQ(dos::file_id(tree.path("a")), dos::file_id(tree.path("alias")));
#endif
  EXPECT_NE(dos::file_id(tree.path("a")), dos::file_id(tree.root()));
  EXPECT_EQ(dos::file_id(tree.path("missing")), std::nullopt);
  EXPECT_TRUE(dos::same_file_system(tree.path("a"), tree.root()));
#ifndef _WIN32  // /proc is a file system of its own on Linux
  EXPECT_FALSE(dos::same_file_system(tree.root(), "/proc"));
#endif
  EXPECT_FALSE(dos::same_file_system(tree.root(), tree.path("missing")));
}

}  // namespace
