// Result lines and counters on the video buffer: the name field, cuts that
// keep every line on its row, and figures past their fields shown whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "screen/pc.h"
#include "screen/testing.h"
#include "scrubber/result_lines.h"
#include "scrubber/screens.h"

namespace {

std::string row_text(int row, int from_col, int to_col) {
  std::string out;
  for (int col = from_col; col <= to_col; ++col) {
    out += static_cast<char>(screen::video().cell(row - 1, col - 1).ch);
  }
  return out;
}

TEST(ScrubberResultLines, TextsFitOneRowOfTheListWindow) {
  const struct {
    std::string line;
    std::string want;
  } cases[] = {
      {scrubber::deleted_line("FOO.BAK"), " FOO.BAK      deleted"},
      {scrubber::deleted_line("a-long-name-here.bak"), " a-long-name-here.bak deleted"},
      {scrubber::deleted_line(std::string(40, 'n')), " " + std::string(29, 'n') + " deleted"},
      {scrubber::read_only_line("X.BAK"), " X.BAK Read Only - Not Deleted"},
      {scrubber::read_only_line(std::string(20, 'r')),
       " " + std::string(13, 'r') + " Read Only - Not Deleted"},
      {scrubber::failed_line("F.BAK", EACCES), " F.BAK Not Deleted - no permission"},
      {scrubber::failed_line("F.BAK", EROFS), " F.BAK Not Deleted - read-only disk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.line, c.want);
    EXPECT_LE(c.line.size(), static_cast<size_t>(scrubber::kListLineWidth));
  }
}

TEST(ScrubberCounters, FiguresPastTheirFieldsShowWhole) {
  screen::reset_for_tests();
  scrubber::Scrubber state;
  state.files_deleted = 12;
  state.bytes_recovered = 1234567890;
  scrubber::update_counters(state);
  EXPECT_EQ(row_text(12, 68, 72), "  12 ");
  EXPECT_EQ(row_text(18, 65, 75), "1234567890 ");
  EXPECT_EQ(screen::video().cell(11, 67).attr, 0x1E);  // yellow on blue

  // 64-bit figures: the field grows to the left, the last digit stays put.
  state.files_deleted = 123456;
  state.bytes_recovered = 5'000'000'000'000LL;
  scrubber::update_counters(state);
  EXPECT_EQ(row_text(12, 66, 72), "123456 ");
  EXPECT_EQ(row_text(18, 62, 75), "5000000000000 ");
}

}  // namespace
