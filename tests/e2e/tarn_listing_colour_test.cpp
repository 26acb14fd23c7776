// The lister's colour listings on a terminal, cell by cell: each field in its
// colour, the separators of every column template, short rows completed to
// column 79, the header and footer rows, and the pause after 24 rows. Also
// plain output on a terminal, where control characters in names show as "?".
// The Linux build and the Windows build under wine show the same cells.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/expected_text.h"
#include "tests/e2e/hosted_program.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using expected::grouped;
using expected::utc;

using harness::Key;

const std::string kPause = "Press any key to continue (or ESC to exit)";

// The terminal's colour index of a PC foreground: PC order is BGR, ANSI RGB.
int ansi(int pc) {
  static constexpr int kOrder[] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pc & 7] + (pc & 8);
}

// Colours of the default settings.
constexpr int kFrame = 0x01, kNormal = 0x02, kEmphasis = 0x0A, kAttr = 0x01, kSize = 0x05,
              kDate = 0x0C, kTime = 0x04, kDir = 0x09, kDefaultFile = 0x06;

class TarnListingColour : public testing::TestWithParam<hosts::Host> {
 protected:
  void SetUp() override {
    if (!lister_.unavailable().empty()) GTEST_SKIP() << lister_.unavailable();
    ASSERT_TRUE(drive_.make_file("readme", 5, {utc(2026, 3, 14, 14, 24, 36), {}}));
    ASSERT_TRUE(drive_.make_file("a.c", 12345, {utc(1999, 12, 31, 23, 59, 58), {}}));
    ASSERT_TRUE(drive_.make_file("prog.exe", 3000, {utc(2024, 1, 2, 3, 4, 6), {}}));
    ASSERT_TRUE(drive_.make_file("run.bat", 7, {utc(2024, 1, 2, 3, 4, 6), {}}));
    ASSERT_TRUE(drive_.apply("a.c", {{}, 0444}));
    ASSERT_TRUE(drive_.make_dir("sub", {utc(2025, 6, 7, 8, 9, 10), {}}));
  }

  std::unique_ptr<harness::PtySession> start(std::vector<std::string> args, int rows = 25,
                                             harness::PtyOptions options = {}) {
    options.rows = rows;
    options.env["DOSDRIVES"] = lister_.dosdrives("WORK.DAT");
    options.env["TZ"] = "UTC";
    return lister_.start(std::move(args), options);
  }

  // Started and waiting for keys at its pause.
  std::unique_ptr<harness::PtySession> paused(std::vector<std::string> args) {
    auto s = start(std::move(args));
    if (s) {
      EXPECT_TRUE(s->wait_for_text(kPause, lister_.start_time())) << s->dump();
      EXPECT_TRUE(lister_.wait_for_keys(*s)) << s->modes_now();
      EXPECT_TRUE(s->settle());
    }
    return s;
  }

  harness::ExitStatus wait_exit(harness::PtySession& s) {
    return s.wait_exit(lister_.start_time());
  }

  // "Directory of c:\" with the drive the fixture is on this host.
  std::string directory_of() const { return "Directory of " + lister_.root(); }

  // Runs to the end; the listing stays on the screen.
  std::unique_ptr<harness::PtySession> listed(std::vector<std::string> args) {
    auto s = start(std::move(args));
    if (s) {
      EXPECT_EQ(wait_exit(*s).describe(), "exit 0") << s->dump();
    }
    return s;
  }

  harness::TempDrive drive_;
  hosts::HostedProgram lister_{GetParam(), "tarn", drive_};
};

// Every cell of `text` from `col` on shows its character in PC colour `pc` on black.
void expect_cells(const harness::PtySession& s, int row, int col, const std::string& text, int pc) {
  const std::vector<std::string> chars = [&] {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
      size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      out.push_back(text.substr(i, n));
      i += n;
    }
    return out;
  }();
  for (size_t i = 0; i < chars.size(); ++i) {
    const harness::ScreenCell cell = s.cell(row, col + static_cast<int>(i));
    EXPECT_EQ(cell.text, chars[i]) << "row " << row << " col " << col + i << "\n" << s.dump();
    EXPECT_EQ(cell.fg, ansi(pc)) << "row " << row << " col " << col + i << " " << cell.describe();
    EXPECT_EQ(cell.bg, 0) << "row " << row << " col " << col + i << " " << cell.describe();
  }
}

// The grouped figure that starts at the cell (row, col).
std::string digits_at(const harness::PtySession& s, int row, int col) {
  const std::string text = s.screen().row_text(row);
  const size_t from = static_cast<size_t>(col);
  return text.substr(from, text.find_first_not_of("0123456789,", from) - from);
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_P(TarnListingColour, OneColumnFieldsHeaderAndFooter) {
  auto s = listed({"-1p"});
  ASSERT_TRUE(s);
  // Row 0 is the banner; the header follows.
  expect_cells(*s, 1, 0, std::string(80, '*'), kFrame);
  expect_cells(*s, 2, 0, directory_of() + std::string(35, ' '), kNormal);
  expect_cells(*s, 2, 51, " Volume label is ", kNormal);
  expect_cells(*s, 2, 68, "    WORKDAT", kEmphasis);
  expect_cells(*s, 3, 0, repeat("═", 80), kFrame);

  // sub, readme, run.bat, a.c, prog.exe: by extension, directories first.
  expect_cells(*s, 4, 0, "\\sub" + std::string(18, ' '), kDir);
  expect_cells(*s, 4, 22, "_d___  ", kAttr);
  expect_cells(*s, 4, 29, "08:09:10  ", kTime);
  expect_cells(*s, 4, 39, "Jun 07, 2025", kDate);
  const struct {
    int row;
    std::string name;
    int colour;
    std::string size, attr, time, date;
  } files[] = {
      {5, "readme       ", kDefaultFile, "      5  ", "a____  ", "14:24:36  ", "Mar 14, 2026"},
      {6, "run     .bat ", 0x04, "      7  ", "a____  ", "03:04:06  ", "Jan 02, 2024"},
      {7, "a       .c   ", 0x03, "  12345  ", "a___r  ", "23:59:58  ", "Dec 31, 1999"},
      {8, "prog    .exe ", 0x0C, "   3000  ", "a____  ", "03:04:06  ", "Jan 02, 2024"},
  };
  for (const auto& f : files) {
    expect_cells(*s, f.row, 0, f.name, f.colour);
    expect_cells(*s, f.row, 13, f.size, kSize);
    expect_cells(*s, f.row, 22, f.attr, kAttr);
    expect_cells(*s, f.row, 29, f.time, kTime);
    expect_cells(*s, f.row, 39, f.date, kDate);
  }

  expect_cells(*s, 9, 0, repeat("═", 80), kFrame);
  expect_cells(*s, 10, 0, "    5", kEmphasis);
  expect_cells(*s, 10, 5, " files totalling ", kNormal);
  expect_cells(*s, 10, 22, "15,357", kEmphasis);
  expect_cells(*s, 10, 28, " bytes, occupying ", kNormal);
  // The disk rows: the free space ends in column 78, on the capacity's row
  // when a blank stays between them (the large disks of today need two rows).
  struct statvfs fs {};
  ASSERT_EQ(statvfs(drive_.path().c_str(), &fs), 0);
  const std::string capacity = grouped(static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize);
  const auto available = s->screen().find("Available disk space = ");
  ASSERT_TRUE(available) << s->dump();
  const std::string free_text = digits_at(*s, available->row, available->col + 23);
  const std::vector<std::string> rows = expected::disk_rows(capacity, free_text);
  ASSERT_EQ(available->row, 11 + static_cast<int>(rows.size()) - 1) << s->dump();
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(s->row(11 + static_cast<int>(i)), rows[i]);
  expect_cells(*s, 11, 0, "Disk capacity = ", kNormal);
  expect_cells(*s, 11, 16, capacity, kEmphasis);
  expect_cells(*s, 11, 16 + static_cast<int>(capacity.size()), " bytes", kNormal);
  int col = available->col;
  for (const auto& [text, colour] : std::vector<std::pair<std::string, int>>{
           {"Available disk space = ", kNormal}, {free_text, kEmphasis}, {" bytes", kNormal}}) {
    expect_cells(*s, available->row, col, text, colour);
    col += static_cast<int>(text.size());
  }
  EXPECT_EQ(col - 1, 78) << "the free space ends in column 78";
  // The shell's prompt comes on the row right after the footer.
  EXPECT_EQ(s->row(available->row + 1), "");
  EXPECT_EQ(s->cursor(), (harness::CursorPos{available->row + 1, 0})) << s->dump();
}

TEST_P(TarnListingColour, SeparatorsOfEveryTemplateAndShortRowsToColumn79) {
  const struct {
    std::vector<std::string> args;
    std::vector<int> bars;
    std::vector<int> cell_starts;  // where the entries of the first row begin
  } cases[] = {
      {{"-2p"}, {39}, {0, 41}},
      {{"-4p"}, {19, 39, 59}, {0, 20, 40}},
      {{"-6p"}, {12, 25, 38, 51, 64}, {0, 13, 26, 39, 52}},
  };
  for (const auto& c : cases) {
    auto s = listed(c.args);
    ASSERT_TRUE(s);
    const std::string trace = testing::PrintToString(c.args) + "\n" + s->dump();
    // The header rule carries ╤ at the separator columns, the footer rule ╧.
    for (int col : c.bars) {
      expect_cells(*s, 3, col, "╤", kFrame);
      EXPECT_EQ(s->cell(3, col - 1).text, "═") << trace;
    }
    // Every row shows every separator in frame_color and is written up to
    // column 79, short rows included.
    int row = 4;
    for (; s->cell(row, 0).text != "═"; ++row) {
      for (int col : c.bars) expect_cells(*s, row, col, "│", kFrame);
      EXPECT_EQ(s->cell(row, 79).bg, 0) << "row " << row << " " << trace;
    }
    for (int col : c.bars) expect_cells(*s, row, col, "╧", kFrame);
    // The first row: \sub, then the next entries down the columns.
    expect_cells(*s, 4, 0, "\\sub", kDir);
    ASSERT_GE(c.cell_starts.size(), 2u);
    EXPECT_NE(s->cell(4, c.cell_starts[1]).text, " ") << trace;
  }
  // Four columns, five entries down the columns: the second row is short
  // (entries 2 and 4) and its empty cells show the template in frame_color.
  auto s = listed({"-4p"});
  ASSERT_TRUE(s);
  expect_cells(*s, 4, 0, "\\sub          <DIR>", kDir);
  expect_cells(*s, 4, 20, "run     .bat ", 0x04);
  expect_cells(*s, 4, 33, "     7", kSize);
  expect_cells(*s, 4, 40, "prog    .exe ", 0x0C);
  expect_cells(*s, 5, 0, "readme       ", kDefaultFile);
  expect_cells(*s, 5, 13, "     5", kSize);
  expect_cells(*s, 5, 20, "a       .c   ", 0x03);
  expect_cells(*s, 5, 33, " 12345", kSize);
  expect_cells(*s, 5, 40, std::string(19, ' ') + "│" + std::string(20, ' '), kFrame);
}

TEST_P(TarnListingColour, ExtensionGroupsInEntryColours) {
  for (int i = 1; i <= 8; ++i) {
    ASSERT_TRUE(
        drive_.make_file("t" + std::to_string(i) + ".exe", 1, {utc(2020, 1, 1, 0, 0, 0), {}}));
  }
  auto s = listed({"-qp"});
  ASSERT_TRUE(s);
  expect_cells(*s, 4, 0, "Directories: ", kDir);
  expect_cells(*s, 4, 13, " \\sub" + std::string(10, ' '), kDir);
  expect_cells(*s, 5, 0, "     files :  readme  ", kDefaultFile);
  expect_cells(*s, 6, 0, ".BAT files :  run     ", 0x04);
  expect_cells(*s, 7, 0, ".C   files :  a       ", 0x03);
  // Nine .exe files: six on the group's row, three after 12 blanks.
  expect_cells(*s, 8, 0, ".EXE files :  prog      t1        t2        t3        t4        t5      ",
               0x0C);
  expect_cells(*s, 9, 0, std::string(12, ' '), kDir);
  expect_cells(*s, 9, 12, "  t6        t7        t8      ", 0x0C);
  expect_cells(*s, 10, 0, repeat("═", 80), kFrame);
}

TEST_P(TarnListingColour, PauseAfter24RowsThenEsc) {
  for (int i = 0; i < 60; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.txt", i);
    ASSERT_TRUE(drive_.make_file(name, 1, {utc(2020, 1, 1, 0, 0, 0), {}}));
  }
  auto s = paused({"-1", "*.txt"});
  ASSERT_TRUE(s);
  // Banner and header (4 rows), then f00 to f19: 24 rows, the prompt below.
  EXPECT_EQ(s->row(23), "f19     .txt       1  a____  00:00:00  Jan 01, 2020") << s->dump();
  EXPECT_EQ(s->row(24), kPause);
  expect_cells(*s, 24, 0, kPause, kNormal);
  EXPECT_EQ(s->cursor().row, 24);
  EXPECT_EQ(s->cursor().col, 43);

  // Another key goes on; the next prompt comes 24 rows later, after f43.
  ASSERT_TRUE(s->send_key(Key::Enter));
  ASSERT_TRUE(s->wait_until([&] { return s->row(23).rfind("f43", 0) == 0; })) << s->dump();
  ASSERT_TRUE(s->settle());
  EXPECT_EQ(s->row(24), kPause) << s->dump();
  ASSERT_TRUE(s->send_key(Key::Escape));
  EXPECT_EQ(wait_exit(*s).describe(), "exit 0");
  EXPECT_EQ(s->row(23).substr(0, 3), "f43") << s->dump();
}

TEST_P(TarnListingColour, AltLetterAtAPauseGoesOn) {
  // 30 files: one pause in either mode. Alt-x goes on like any key but Esc,
  // so the listing ends with its footer and code 0 (Esc would end it at once,
  // in plain mode with code 1).
  for (int i = 0; i < 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.txt", i);
    ASSERT_TRUE(drive_.make_file(name, 1, {utc(2020, 1, 1, 0, 0, 0), {}}));
  }
  for (const char* options : {"-1", "-1k"}) {
    SCOPED_TRACE(options);
    auto s = paused({options, "*.txt"});
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->send("\x1bx"));  // Alt-x as a terminal sends it
    EXPECT_EQ(wait_exit(*s).describe(), "exit 0") << s->dump();
    EXPECT_TRUE(s->screen().contains("30 files totalling 30 bytes")) << options << "\n"
                                                                     << s->dump();
  }
}

TEST_P(TarnListingColour, BatchLinesAreNeverColoured) {
  harness::PtyOptions options;
  options.stdout_to = harness::Redirect::pipe();
  auto s = start({"-b", "[", "call ", "]", " /q", "*.bat", "*.exe"}, 25, options);
  ASSERT_TRUE(s);
  EXPECT_EQ(wait_exit(*s).describe(), "exit 0");
  EXPECT_EQ(s->captured_stdout(), "call run.bat /q\ncall prog.exe /q\n");
  EXPECT_FALSE(s->screen().contains("TARN.EXE")) << s->dump();
}

TEST_P(TarnListingColour, ControlCharactersNeverReachTheTerminal) {
  ASSERT_TRUE(drive_.make_file("a\x1b[2Jb.txt", 1, {utc(2020, 1, 1, 0, 0, 0), {}}));
  // Colour mode, and plain output on the terminal (k toggles colour off).
  for (const char* options : {"-6p", "-6pk"}) {
    auto s = listed({options, "*.txt"});
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->screen().contains("a?[2jb  .txt")) << options << "\n" << s->dump();
    EXPECT_TRUE(s->screen().contains(directory_of())) << options << "\n" << s->dump();
  }
}

ON_BOTH_HOSTS(TarnListingColour);

}  // namespace
