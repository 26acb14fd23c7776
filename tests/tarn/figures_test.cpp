#include "tarn/figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/pc.h"
#include "screen/testing.h"
#include "settings/defaults.h"
#include "tarn/compose.h"
#include "tarn/header_footer.h"

namespace tarn {
namespace {

TEST(GroupDigits, CommasEveryThreeDigits) {
  const struct {
    uint64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1000000, "1,000,000"},
      {4294967295ULL, "4,294,967,295"},
      {6442450944ULL, "6,442,450,944"},  // a 6 GiB file
      {18446744073709551615ULL, "18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) EXPECT_EQ(group_digits(c.value), c.text) << c.value;
}

TEST(ClusterRound, WholeClustersNoneForEmpty) {
  EXPECT_EQ(cluster_round(0, 2048), 0u);
  EXPECT_EQ(cluster_round(1, 2048), 2048u);
  EXPECT_EQ(cluster_round(2048, 2048), 2048u);
  EXPECT_EQ(cluster_round(2049, 2048), 4096u);
  EXPECT_EQ(cluster_round(6442450945ULL, 4096), 6442450944ULL + 4096);
}

// The colour footer's disk row on an 80x25 screen, for given figures: the
// free-space text ends in column 78, on the capacity's row when at least one
// blank stays between them, else alone on the next row.
TEST(DiskRow, FreeSpaceEndsInColumn78OnItsOwnRowWhenTheTextsWouldMeet) {
  constexpr uint8_t kNormal = 0x02, kEmphasis = 0x0A;
  const struct {
    uint64_t capacity, free;
    std::vector<std::string> rows;  // the rows written, trimmed
  } cases[] = {
      {1457664,
       0,  // a floppy: the free space starts in column 49
       {"Disk capacity = 1,457,664 bytes" + std::string(18, ' ') +
        "Available disk space = 0 bytes"}},
      {4294967295ULL,
       4294967295ULL,  // 13 characters each: one row, free text from column 37
       {"Disk capacity = 4,294,967,295 bytes  Available disk space = 4,294,967,295 bytes"}},
      {4294967295ULL,
       84596654080ULL,  // exactly one blank between them
       {"Disk capacity = 4,294,967,295 bytes Available disk space = 84,596,654,080 bytes"}},
      {270553174016ULL,
       8459665408ULL,  // no blank left: two rows
       {"Disk capacity = 270,553,174,016 bytes",
        std::string(37, ' ') + "Available disk space = 8,459,665,408 bytes"}},
      {270553174016ULL,
       84596654080ULL,  // a 270 GB disk: two rows
       {"Disk capacity = 270,553,174,016 bytes",
        std::string(36, ' ') + "Available disk space = 84,596,654,080 bytes"}},
      {18446744073709551615ULL,
       18446744073709551615ULL,
       {"Disk capacity = 18,446,744,073,709,551,615 bytes",
        std::string(24, ' ') + "Available disk space = 18,446,744,073,709,551,615 bytes"}},
  };
  for (const auto& c : cases) {
    screen::reset_for_tests(screen::Adapter::VgaColor);
    Lister lister = make_lister(settings::default_settings());
    lister.options &= static_cast<uint16_t>(~settings::OPT_PAUSE);
    lister.listing.disk.disk_capacity = c.capacity;
    lister.listing.disk.disk_free = c.free;
    screen::set_cursor(3, 0);
    compose_line(lister, "", 0, COMPOSE_START);
    compose_disk_row(lister);
    const std::string trace = group_digits(c.capacity) + " / " + group_digits(c.free);
    EXPECT_EQ(lister.display.cur_row, 3 + static_cast<int>(c.rows.size())) << trace;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const int row = 3 + static_cast<int>(i);
      std::string text = screen::video().row_text(row);
      text.erase(text.find_last_not_of(' ') + 1);
      EXPECT_EQ(text, c.rows[i]) << trace;
    }
    // The colours of the last row: "Available disk space = " in normal_color,
    // the figure in emphasis_color, " bytes" in normal_color, ending in 78.
    const int last = 3 + static_cast<int>(c.rows.size()) - 1;
    const std::string free_text = group_digits(c.free);
    const int start = 79 - static_cast<int>(free_text.size() + 29);
    const auto attr = [&](int col) { return screen::video().cell(last, col).attr; };
    EXPECT_EQ(attr(start), kNormal) << trace;
    EXPECT_EQ(attr(start + 22), kNormal) << trace;
    EXPECT_EQ(attr(start + 23), kEmphasis) << trace;
    EXPECT_EQ(attr(start + 22 + static_cast<int>(free_text.size())), kEmphasis) << trace;
    EXPECT_EQ(attr(73), kNormal) << trace;
    EXPECT_EQ(attr(78), kNormal) << trace;
    EXPECT_EQ(screen::video().cell(last, 78).ch, 's') << trace;
    EXPECT_EQ(screen::video().cell(3, 16).attr, kEmphasis) << trace;  // the capacity figure
  }
}

}  // namespace
}  // namespace tarn
