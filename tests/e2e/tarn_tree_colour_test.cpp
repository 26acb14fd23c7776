// The lister's tree view in colour on a terminal: the header rows, a line
// with children, a line without, and the footer, cell by cell with colours,
// the same from the Linux build and the Windows build under wine.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/expected_text.h"
#include "tests/e2e/hosted_program.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using expected::grouped;

std::string right(const std::string& text, size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// Default colours as the terminal shows them (PC colour order mapped to
// ANSI): normal 0x02 green, emphasis 0x0A bright green, frame 0x01 blue, tree
// level 0 0x03 cyan, level 1 0x04 red; all on black.
const std::map<int, char> kColourLetters = {{2, 'n'}, {10, 'e'}, {4, 'f'}, {6, '0'}, {1, '1'}};

// One letter per cell for columns [0, width): the colour of the cell's
// foreground, '?' for any other; '-' for a cell the program never wrote.
std::string colours_of(const harness::PtySession& s, int row, int width) {
  std::string letters;
  for (int col = 0; col < width; ++col) {
    const harness::ScreenCell cell = s.cell(row, col);
    if (cell.fg == harness::kDefaultColor && cell.bg == harness::kDefaultColor) {
      letters += '-';
      continue;
    }
    const auto it = kColourLetters.find(cell.fg);
    letters += cell.bg == 0 && it != kColourLetters.end() ? it->second : '?';
  }
  return letters;
}

std::string runs(std::initializer_list<std::pair<size_t, char>> parts) {
  std::string out;
  for (const auto& [count, letter] : parts) out += std::string(count, letter);
  return out;
}

// The 80-cell rule of `fill` with joints at the given columns.
std::string rule(const std::string& fill, std::initializer_list<std::pair<int, std::string>> at,
                 int blanks = 0) {
  std::string r(static_cast<size_t>(blanks), ' ');
  for (int col = blanks; col < 80; ++col) {
    std::string ch = fill;
    for (const auto& [joint_col, joint] : at) {
      if (joint_col == col) ch = joint;
    }
    r += ch;
  }
  return r;
}

class TarnTreeColour : public testing::TestWithParam<hosts::Host> {};

TEST_P(TarnTreeColour, HeaderLinesAndFooterCellByCell) {
  harness::TempDrive drive;
  const hosts::HostedProgram lister(GetParam(), "tarn", drive);
  if (!lister.unavailable().empty()) GTEST_SKIP() << lister.unavailable();
  ASSERT_TRUE(drive.make_file("t/f", 5));
  ASSERT_TRUE(drive.make_file("t/a/g", 1234));
  struct statvfs fs {};
  ASSERT_EQ(statvfs(drive.path().c_str(), &fs), 0);
  const uint64_t c = fs.f_frsize;
  const uint64_t capacity = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;

  auto s = lister.start({"-d", "-p", lister.root() + "t"});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit(lister.start_time()).describe(), "exit 0") << s->dump();
  const auto at = s->screen().find("Directory of ");
  ASSERT_TRUE(at && at->col == 0) << s->dump();
  const int r = at->row;

  // Heading: path and label in emphasis, the rest in normal; the row ends
  // after the label (78 cells), and its last copied cell is the template's
  // blank in frame_color.
  EXPECT_EQ(s->screen().row_text(r), "Directory of " + lister.root() + "t\\" +
                                         std::string(33, ' ') + "Volume label is not used     ");
  EXPECT_EQ(colours_of(*s, r, 80),
            runs({{13, 'n'}, {38, 'e'}, {16, 'n'}, {11, 'e'}, {1, 'f'}, {1, '-'}}));

  EXPECT_EQ(s->screen().row_text(r + 1), rule("═", {{21, "╤"}, {48, "╤"}}));
  EXPECT_EQ(colours_of(*s, r + 1, 80), std::string(80, 'f'));
  EXPECT_EQ(s->screen().row_text(r + 2),
            "                     │    size of requested     │    total size,  including     ");
  EXPECT_EQ(s->screen().row_text(r + 3),
            "Subdirectory names   │        directory         │     lower subdirectories      ");
  const std::string heading_colours =
      runs({{21, 'n'}, {1, 'f'}, {26, 'n'}, {1, 'f'}, {26, 'n'}, {1, 'f'}, {4, '-'}});
  EXPECT_EQ(colours_of(*s, r + 2, 80), heading_colours);
  EXPECT_EQ(colours_of(*s, r + 3, 80),
            runs({{21, 'n'}, {1, 'f'}, {26, 'n'}, {1, 'f'}, {25, 'n'}, {1, 'f'}, {5, '-'}}));
  EXPECT_EQ(s->screen().row_text(r + 4),
            rule("─", {{21, "├"}, {34, "┬"}, {48, "┼"}, {63, "┬"}}, 21));
  EXPECT_EQ(colours_of(*s, r + 4, 80), std::string(80, 'f'));
  EXPECT_EQ(s->screen().row_text(r + 5),
            "                     │  in bytes  │  disk space │   in bytes   │  disk space    ");
  EXPECT_EQ(colours_of(*s, r + 5, 80), runs({{21, 'n'},
                                             {1, 'f'},
                                             {12, 'n'},
                                             {1, 'f'},
                                             {13, 'n'},
                                             {1, 'f'},
                                             {14, 'n'},
                                             {1, 'f'},
                                             {12, 'n'},
                                             {1, 'f'},
                                             {3, '-'}}));
  EXPECT_EQ(s->screen().row_text(r + 6), rule("═", {{21, "╧"}, {34, "╪"}, {48, "╧"}, {63, "╪"}}));
  EXPECT_EQ(colours_of(*s, r + 6, 80), std::string(80, 'f'));

  // The top node has children: four figures, its name field in level 0's
  // colour, the skipped cells in frame_color.
  EXPECT_EQ(s->screen().row_text(r + 7), "t" + std::string(22, ' ') + right("5", 10) + " │  " +
                                             right(grouped(c), 10) + "    " + right("1,239", 10) +
                                             "  │  " + right(grouped(2 * c), 10) + "    ");
  EXPECT_EQ(colours_of(*s, r + 7, 80), runs({{12, '0'},
                                             {11, 'f'},
                                             {10, '0'},
                                             {4, 'f'},
                                             {24, '0'},
                                             {4, 'f'},
                                             {11, '0'},
                                             {1, 'f'},
                                             {3, '-'}}));
  // A node without children: only its own figures, in the totals' columns.
  EXPECT_EQ(s->screen().row_text(r + 8), "_a" + std::string(32, ' ') + "│" + std::string(16, ' ') +
                                             right("1,234", 10) + "  │  " + right(grouped(c), 10) +
                                             "    ");
  EXPECT_EQ(colours_of(*s, r + 8, 80),
            runs({{13, '1'}, {38, 'f'}, {10, '1'}, {5, 'f'}, {10, '1'}, {1, 'f'}, {3, '-'}}));

  // Footer: the rule, then capacity and free space, the free space ending in
  // column 78: on the capacity's row when a blank stays between them, else
  // alone on the next row (the large disks of today).
  EXPECT_EQ(s->screen().row_text(r + 9), rule("═", {{34, "╧"}, {63, "╧"}}));
  EXPECT_EQ(colours_of(*s, r + 9, 80), std::string(80, 'f'));
  const auto available = s->screen().find("Available disk space = ");
  ASSERT_TRUE(available) << s->dump();
  const std::string row_text = s->screen().row_text(available->row);
  const size_t free_start = static_cast<size_t>(available->col) + 23;
  const std::string free_text = row_text.substr(
      free_start, row_text.find_first_not_of("0123456789,", free_start) - free_start);
  const std::string capacity_text = grouped(capacity);
  const std::vector<std::string> rows = expected::disk_rows(capacity_text, free_text);
  ASSERT_EQ(available->row, r + 10 + static_cast<int>(rows.size()) - 1) << s->dump();
  const std::string capacity_colours =
      runs({{16, 'n'}, {capacity_text.size(), 'e'}, {6, 'n'}, {1, 'f'}});
  const std::string free_colours = runs({{23, 'n'}, {free_text.size(), 'e'}, {6, 'n'}, {1, 'f'}});
  const size_t gap = static_cast<size_t>(available->col) - (capacity_colours.size() - 1);
  if (rows.size() == 1) {
    EXPECT_EQ(s->row(r + 10), rows[0]);
    EXPECT_EQ(colours_of(*s, r + 10, 80), capacity_colours.substr(0, capacity_colours.size() - 1) +
                                              std::string(gap, 'f') + free_colours);
  } else {
    EXPECT_EQ(s->row(r + 10), rows[0]);
    EXPECT_EQ(s->row(r + 11), rows[1]);
    EXPECT_EQ(colours_of(*s, r + 10, 80),
              capacity_colours + std::string(80 - capacity_colours.size(), '-'));
    EXPECT_EQ(colours_of(*s, r + 11, 80),
              std::string(static_cast<size_t>(available->col), 'f') + free_colours);
  }
  EXPECT_EQ(available->col + 23 + static_cast<int>(free_text.size()) + 6 - 1, 78);
  // The shell's prompt comes on the row right after the footer.
  EXPECT_EQ(s->cursor(), (harness::CursorPos{available->row + 1, 0})) << s->dump();
}

ON_BOTH_HOSTS(TarnTreeColour);

}  // namespace
