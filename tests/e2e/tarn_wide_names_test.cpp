// Names of every width keep the lister's columns on a terminal: CJK and
// emoji names in plain and colour listings, long names in the tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

class TarnWideNames : public testing::Test {
 protected:
  // Runs tarn to its end in an 80x50 terminal on the drive C:.
  std::unique_ptr<harness::PtySession> listed(std::vector<std::string> args) {
    harness::PtyOptions options;
    options.rows = 50;
    return e2e::run_on_drive("tarn", std::move(args), drive_, options);
  }

  // The rows from the one after the first row starting with `top` up to the
  // one before the next row starting with `bottom`.
  static std::vector<int> rows_between(const harness::PtySession& s, const std::string& top,
                                       const std::string& bottom) {
    std::vector<int> rows;
    int row = 0;
    while (row < 50 && s.cell(row, 0).text != top) ++row;
    for (++row; row < 50 && s.cell(row, 0).text != bottom; ++row) rows.push_back(row);
    return rows;
  }

  harness::TempDrive drive_;
};

TEST_F(TarnWideNames, CjkAndEmojiNamesKeepTwoColumnsStraight) {
  // Names whose characters take two columns each, one with a combining
  // accent (no column), and plain ones; all files, so every cell shows a size.
  for (const char* name : {"日本語文書.txt", "表.日本", "a日本語.c", "\xF0\x9F\x98\x80smile.md",
                           "cafe\xCC\x81.txt", "readme", "x.c", "zz.txt"}) {
    ASSERT_TRUE(drive_.make_file(name, 1234)) << name;
  }
  // Plain (k: colour off) and colour: the bar at column 39 on every row, the
  // first cell's size ending in column 20; the second cell starts at column
  // 40 in plain mode and 41 in colour, its size ending 20 columns later.
  const struct {
    const char* options;
    int second_cell;
  } cases[] = {{"-2pk", 40}, {"-2p", 41}};
  for (const auto& c : cases) {
    auto s = listed({c.options});
    ASSERT_TRUE(s);
    const std::vector<int> rows = rows_between(*s, "═", "═");
    ASSERT_EQ(rows.size(), 4u) << c.options << "\n" << s->dump();
    for (int row : rows) {
      const std::string trace =
          std::string(c.options) + " row " + std::to_string(row) + "\n" + s->dump();
      EXPECT_EQ(s->cell(row, 39).text, "│") << trace;
      EXPECT_EQ(s->cell(row, 17).text + s->cell(row, 18).text + s->cell(row, 19).text +
                    s->cell(row, 20).text,
                "1234")
          << trace;
      EXPECT_EQ(s->cell(row, c.second_cell + 17).text + s->cell(row, c.second_cell + 20).text, "14")
          << trace;
    }
    // Plain output shows the names themselves, cut to 8.3 by columns.
    if (c.second_cell == 40) {
      EXPECT_TRUE(s->screen().contains("日本語文.txt")) << s->dump();
      EXPECT_TRUE(s->screen().contains("表      .日")) << s->dump();
    }
  }
}

TEST_F(TarnWideNames, TreeLinesShowWholeNamesAndKeepTheBarsInTheirColumns) {
  ASSERT_TRUE(drive_.make_file("t/f", 5));
  ASSERT_TRUE(drive_.make_file("t/node_modules_cache/lib/g", 1234));
  ASSERT_TRUE(drive_.make_file("t/日本語のディレクトリ/h", 7));
  ASSERT_TRUE(drive_.make_dir("t/settings.backup"));
  for (const char* options : {"-dpk", "-dp"}) {
    auto s = listed({options, "c:\\t"});
    ASSERT_TRUE(s);
    // The tree's lines: the top node "t" and the underscored levels below.
    int lines = 0;
    for (int row = 0; row < 50; ++row) {
      if (s->cell(row, 0).text == "_" || s->cell(row, 0).text == "t") {
        ++lines;
        const std::string trace =
            std::string(options) + " row " + std::to_string(row) + "\n" + s->dump();
        EXPECT_EQ(s->cell(row, 34).text, "│") << trace;
        EXPECT_EQ(s->cell(row, 63).text, "│") << trace;
      }
    }
    EXPECT_EQ(lines, 5) << options << "\n" << s->dump();
    // Names that the cut to 8.3 shortens fit the level-1 field (21 columns) whole.
    EXPECT_TRUE(s->screen().contains("_node_modules_cache ")) << options << "\n" << s->dump();
    EXPECT_TRUE(s->screen().contains("__lib ")) << options << "\n" << s->dump();
    EXPECT_TRUE(s->screen().contains("_settings.backup ")) << options << "\n" << s->dump();
  }
  // Plain output shows the wide name itself, whole: 20 columns.
  auto s = listed({"-dpk", "c:\\t"});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->screen().contains("_日本語のディレクトリ ")) << s->dump();
}

}  // namespace
