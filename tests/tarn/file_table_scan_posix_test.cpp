// The directory scan over a real directory: a large one is read by several
// threads, and the table must still hold every entry with its own facts, in
// the order the file system gives the names (the sort's order of equal
// entries depends on it).
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "tarn/file_table.h"

namespace tarn {
namespace {

class ScanLargeDirectory : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnscan.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::string root_;
};

TEST_F(ScanLargeDirectory, EveryEntryOnceWithItsFactsInTheFileSystemsOrder) {
  constexpr int kFiles = 5000;  // well above the size that shares the reading out
  for (int i = 0; i < kFiles; ++i) {
    std::ofstream(root_ + "/f" + std::to_string(i) + ".dat") << std::string(i % 97, 'x');
  }
  ASSERT_EQ(chmod((root_ + "/f7.dat").c_str(), 0444), 0);
  std::filesystem::create_directory(root_ + "/dir.sub");
  // One more name that the catch-all admits but the mask (directories only
  // among the exclusive bits) leaves out: a hidden file.
  std::ofstream(root_ + "/.hidden") << "h";

  std::vector<std::string> order;
  DIR* dir = opendir(root_.c_str());
  ASSERT_NE(dir, nullptr);
  while (const dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name != "." && name != ".." && name != ".hidden") order.push_back(name);
  }
  closedir(dir);

  dos::init_drives({{'D', root_, ""}}, "/");
  Lister lister;
  lister.display.search_attrib = 0x10;
  FileSpec spec;
  spec.path = "d:\\????????.???";
  scan_spec(lister, spec);

  const std::vector<FileEntry*>& table = lister.listing.file_table;
  ASSERT_EQ(table.size(), order.size());
  for (size_t i = 0; i < table.size(); ++i) {
    ASSERT_EQ(table[i]->full_name, order[i]) << i;
    const FileEntry& e = *table[i];
    if (e.full_name == "dir.sub") {
      EXPECT_EQ(e.attrib, 0x10);
      EXPECT_EQ(e.is_file, 0);
      continue;
    }
    const int number = std::stoi(e.full_name.substr(1));
    EXPECT_EQ(e.size, static_cast<uint64_t>(number % 97)) << e.full_name;
    EXPECT_EQ(e.attrib, number == 7 ? 0x21 : 0x20) << e.full_name;
  }
}

}  // namespace
}  // namespace tarn
