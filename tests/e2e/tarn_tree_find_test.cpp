// The tree's grand total against an independent tool: over a real tree with
// all files shown, the top node's total bytes are the sum of the sizes of the
// regular files `find` reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/plain_run.h"
#include "tests/harness/temp_drive.h"

namespace {

namespace fs = std::filesystem;

uint64_t sum_of_lines(const std::string& text) {
  uint64_t sum = 0;
  std::istringstream in(text);
  for (uint64_t value = 0; in >> value;) sum += value;
  return sum;
}

// The total bytes of the tree's first line: the figure before its second bar.
uint64_t top_total_bytes(const std::string& out) {
  const size_t header = out.find("Directory of ");
  if (header == std::string::npos) return 0;
  std::istringstream in(out.substr(header));
  std::string line;
  for (int i = 0; i < 8; ++i) std::getline(in, line);
  const size_t first_bar = line.find('|');
  const size_t second_bar = line.find('|', first_bar + 1);
  if (second_bar == std::string::npos) return 0;
  std::string field = line.substr(first_bar + 1, second_bar - first_bar - 1);
  field.erase(field.find_last_not_of(' ') + 1);
  field = field.substr(field.find_last_of(' ') + 1);
  std::string digits;
  for (char c : field) {
    if (c != ',') digits += c;
  }
  return digits.empty() ? 0 : std::stoull(digits);
}

TEST(TarnTreeFind, TopTotalEqualsTheSizesOfTheRegularFilesFindReports) {
  // The sources this test was built from.
  const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path();
  ASSERT_TRUE(fs::is_directory(source / "tarn")) << source;
  harness::TempDrive drive;
  // A real tree: the suite's own sources, without links, on one file system,
  // with hidden entries and names that are no 8.3 names besides.
  for (const char* folder : {"dos", "screen", "settings", "tarn", "tests"}) {
    fs::create_directories(fs::path(drive.path()) / "src" / folder);
    fs::copy(source / folder, fs::path(drive.path()) / "src" / folder,
             fs::copy_options::recursive | fs::copy_options::skip_symlinks);
  }
  ASSERT_TRUE(drive.make_file("src/.hidden/.config", 777));
  ASSERT_TRUE(drive.make_file("src/A name with spaces.tar.gz", 4321));
  ASSERT_TRUE(drive.make_file("src/deep/er/still/noext", 5));
  ASSERT_TRUE(drive.make_file("src/big", uint64_t{5} << 32));  // past 32 bits

  harness::PlainOptions find;
  find.program = "/usr/bin/find";
  find.args = {drive.path() + "/src", "-type", "f", "-printf", "%s\\n"};
  const harness::PlainResult found = harness::run_plain(find);
  ASSERT_TRUE(found.status.exited_with(0)) << found.error << found.err;
  const uint64_t want = sum_of_lines(found.out);
  ASSERT_GT(want, uint64_t{5} << 32);

  harness::PlainOptions tarn;
  tarn.program = harness::built_program("tarn");
  ASSERT_FALSE(tarn.program.empty()) << "tarn not found under TARN_BUILD_DIR";
  tarn.args = {"-d", "-p", "-j", "c:\\src"};
  tarn.cwd = drive.path();
  tarn.env["DOSDRIVES"] = drive.dosdrives('C');
  tarn.env["TARN"] = std::nullopt;
  const harness::PlainResult r = harness::run_plain(tarn);
  ASSERT_TRUE(r.status.exited_with(0)) << r.status.describe() << r.err;
  EXPECT_EQ(top_total_bytes(r.out), want) << r.out.substr(0, 2000);
}

}  // namespace
