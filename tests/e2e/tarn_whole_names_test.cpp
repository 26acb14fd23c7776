// Whole names beside the 8.3 form: the one-column listing, plain and in
// colour, writes a name that the cut to 8.3 shortens after the date, never
// past its rules; names that fit 8.3 keep their lines. Patterns, exclusions
// and the hidden rule still go by the 8.3 key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/expected_text.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using expected::utc;

const std::string kWhen = "16:05:12  Dec 14, 2026";
const std::string kTwoHundred = "long" + std::string(192, 'n') + ".txt";
const std::string kCjk = "日本語のとても長いファイルの名前です.txt";  // 40 columns

// A one-column line up to its date: the 12 columns of the 8.3 form as given,
// the size (or the directory's blanks) and the attributes.
std::string file_part(const std::string& name83, const std::string& size,
                      const std::string& attr = "a____") {
  return name83 + " " + std::string(7 - size.size(), ' ') + size + "  " + attr + "  " + kWhen;
}
std::string dir_part(const std::string& name83) {
  return "\\" + name83 + std::string(9, ' ') + "_d___  " + kWhen;
}

class TarnWholeNames : public testing::Test {
 protected:
  void SetUp() override {
    const std::time_t when = utc(2026, 12, 14, 16, 5, 12);
    const struct {
      std::string name;
      uint64_t size;
    } files[] = {
        {"readme", 5},
        {"a.c", 12345},
        {"Makefile", 7},  // differs from its 8.3 form only in case
        {"google-cloud-sdk.md", 100},
        {"google-chrome.md", 200},
        {"archive.tar.gz", 300},
        {".bashrc", 10},
        {"name-of-twenty-six-columns", 26},
        {kCjk, 40},
        {kTwoHundred, 200},
    };
    for (const auto& f : files) ASSERT_TRUE(drive_.make_file(f.name, f.size, {when, {}})) << f.name;
    ASSERT_TRUE(drive_.make_dir("a-long-directory-name", {when, {}}));
    ASSERT_TRUE(drive_.make_dir("src", {when, {}}));
  }

  // The data lines every mode shows, with the whole names cut to `room`
  // columns after the two blanks (26 in plain mode, 27 in colour).
  static std::vector<std::string> expected_lines(size_t room) {
    const auto whole = [](const std::string& part, const std::string& name) {
      return part + "  " + name;
    };
    std::vector<std::string> lines = {
        file_part("readme      ", "5"),
        file_part("a       .c  ", "12345"),
        file_part("makefile    ", "7"),
        whole(file_part("google-c.md ", "100"), "google-cloud-sdk.md"),
        whole(file_part("google-c.md ", "200"), "google-chrome.md"),
        whole(file_part("archive..gz ", "300"), "archive.tar.gz"),
        whole(file_part("        .bas", "10", "a__h_"), ".bashrc"),
        whole(dir_part("a-long-d    "), "a-long-directory-name"),
        dir_part("src         "),
    };
    // Exactly 26 columns: whole in plain mode, with no "~".
    lines.push_back(file_part("name-of-    ", "26") + "  " +
                    (room >= 26 ? std::string("name-of-twenty-six-columns") : ""));
    // Cut with "~" last: 12 wide characters and "~" in 25 or 26 columns (a
    // 13th would straddle the plain line's last column).
    lines.push_back(file_part("日本語の.txt", "40") + "  " +
                    (room == 26 ? "日本語のとても長いファイ~" : "日本語のとても長いファイル~"));
    lines.push_back(file_part("longnnnn.txt", "200") + "  " + kTwoHundred.substr(0, room - 1) +
                    "~");
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  harness::PlainResult run_plain(std::vector<std::string> args) {
    harness::PlainOptions options;
    options.program = harness::built_program("tarn");
    EXPECT_FALSE(options.program.empty()) << "tarn not found under TARN_BUILD_DIR";
    options.args = std::move(args);
    options.cwd = drive_.path();
    options.env["DOSDRIVES"] = drive_.dosdrives('C');
    options.env["TARN"] = std::nullopt;
    options.env["TZ"] = "UTC";
    harness::PlainResult result = harness::run_plain(options);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status.describe(), "exit 0") << result.err;
    return result;
  }

  // The lines between the header's rule and the footer's, sorted.
  static std::vector<std::string> data_lines(const std::string& out) {
    std::vector<std::string> lines;
    size_t at = out.find("═\n");
    if (at == std::string::npos) return lines;
    at += std::string("═\n").size();
    while (at < out.size() && out.compare(at, std::string("═").size(), "═") != 0) {
      const size_t end = out.find('\n', at);
      if (end == std::string::npos) break;
      lines.push_back(out.substr(at, end - at));
      at = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  harness::TempDrive drive_;
};

TEST_F(TarnWholeNames, PlainOneColumnWritesWholeNamesAfterTheDateWithinTheRule) {
  const harness::PlainResult r = run_plain({"-1pk"});
  EXPECT_EQ(data_lines(r.out), expected_lines(26)) << r.out;
}

TEST_F(TarnWholeNames, OtherLayoutsAndBatchLinesAreUnchanged) {
  // Two columns: the 8.3 forms only.
  const harness::PlainResult two = run_plain({"-2pk"});
  EXPECT_EQ(two.out.find("google-cloud"), std::string::npos) << two.out;
  EXPECT_NE(two.out.find("google-c.md "), std::string::npos) << two.out;
  // Batch lines: each whole name as found, nothing added.
  const harness::PlainResult batch = run_plain({"-b1", "google*.*"});
  EXPECT_NE(batch.out.find("google-chrome.md\n"), std::string::npos) << batch.out;
  EXPECT_NE(batch.out.find("google-cloud-sdk.md\n"), std::string::npos) << batch.out;
  EXPECT_EQ(std::count(batch.out.begin(), batch.out.end(), '\n'), 2) << batch.out;
}

TEST_F(TarnWholeNames, PatternsExclusionsAndHiddenNamesGoByThe83Key) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> listed;      // whole names the listing shows
    std::vector<std::string> not_listed;  // whole names it leaves out
  } cases[] = {
      // Both names have the 8.3 key "google-c.md": eight characters match
      // "????????", as the whole names would not.
      {{"????????.md"}, {"google-cloud-sdk.md", "google-chrome.md"}, {"archive.tar.gz"}},
      // The key's extension is the last one only: ".gz", never ".tar".
      {{"*.tar"}, {}, {"archive.tar.gz"}},
      {{"*.gz"}, {"archive.tar.gz"}, {"google-chrome.md"}},
      {{"!*.gz"}, {"google-chrome.md"}, {"archive.tar.gz"}},
      {{"!*.tar"}, {"archive.tar.gz"}, {}},
      // ".bashrc" has the key extension ".bas": excluded by it, and hidden
      // (option a switches the default "all files" off) by its leading dot.
      {{"!*.bas"}, {"google-chrome.md"}, {".bashrc"}},
      {{"-a"}, {"google-chrome.md"}, {".bashrc"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-1pk"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const harness::PlainResult r = run_plain(args);
    for (const std::string& name : c.listed) {
      EXPECT_NE(r.out.find("  " + name + "\n"), std::string::npos) << c.args[0] << ": " << r.out;
    }
    for (const std::string& name : c.not_listed) {
      EXPECT_EQ(r.out.find("  " + name + "\n"), std::string::npos) << c.args[0] << ": " << r.out;
    }
  }
}

TEST_F(TarnWholeNames, ColourOneColumnEndsAtTheRulesLastColumnInTheEntrysColour) {
  std::vector<std::string> expected;
  for (std::string line : expected_lines(27)) {
    // The CJK texts as the colour screen shows them: "?" per column.
    if (line.find("日本語の.txt") != std::string::npos) {
      line = file_part("????????.txt", "40") + "  " + std::string(26, '?') + "~";
    }
    expected.push_back(line);
  }
  std::sort(expected.begin(), expected.end());
  // A terminal as wide as the rules, whose last column the longest names
  // reach, and one wider, where nothing may pass column 79.
  for (const int cols : {80, 120}) {
    harness::PtyOptions options;
    options.rows = 50;
    options.cols = cols;
    options.env["TZ"] = "UTC";
    auto s = e2e::run_on_drive("tarn", {"-1p"}, drive_, options);
    ASSERT_TRUE(s);

    // The data rows: those showing the date at columns 39-50.
    std::vector<std::string> rows;
    for (int row = 0; row < 50; ++row) {
      if (s->screen().row_text(row).find(kWhen) == std::string::npos) continue;
      const std::string trace =
          std::to_string(cols) + " row " + std::to_string(row) + "\n" + s->dump();
      for (int col = 80; col < cols; ++col) EXPECT_EQ(s->cell(row, col).text, " ") << col << trace;
      rows.push_back(s->row(row));
      if (s->cell(row, 53).text != " ") {
        // The whole name in the colour of the entry's name (or directory) part.
        for (int col = 53; col < static_cast<int>(rows.back().size()) && col < 80; ++col) {
          EXPECT_EQ(s->cell(row, col).fg, s->cell(row, 0).fg) << col << trace;
        }
        EXPECT_EQ(s->cell(row, 51).text + s->cell(row, 52).text, "  ") << trace;
      }
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected) << cols << "\n" << s->dump();
  }
}

TEST_F(TarnWholeNames, ColourTreeShowsWholeNamesWithTheFiguresInTheirColumns) {
  // Levels 1 to 4, the name field 22 columns less the indent.
  ASSERT_TRUE(drive_.make_file(
      "t/a-name-of-21-columns/" + kCjk + "/level-3-is-19-chars/" + kTwoHundred + "/f.c", 42));
  harness::PtyOptions options;
  options.rows = 40;
  options.cols = 80;
  auto s = e2e::run_on_drive("tarn", {"-dp", "c:\\t"}, drive_, options);
  ASSERT_TRUE(s);
  const std::string names[] = {
      "_a-name-of-21-columns",
      // 40 columns cut to 20: nine wide characters (a tenth would straddle)
      // and "~", in colour as "?" per column.
      "__" + std::string(18, '?') + "~",
      "___level-3-is-19-chars",
      "____longnnnnnnnnnnnnn~",
  };
  for (const std::string& name : names) {
    const std::optional<harness::CursorPos> at = s->screen().find(name + " ");
    ASSERT_TRUE(at && at->col == 0) << name << "\n" << s->dump();
    EXPECT_EQ(s->cell(at->row, 34).text, "│") << name << "\n" << s->dump();
    EXPECT_EQ(s->cell(at->row, 63).text, "│") << name << "\n" << s->dump();
    // 42 bytes below each, ending in column 60: the totals, or the bottom's own.
    EXPECT_EQ(s->cell(at->row, 59).text + s->cell(at->row, 60).text, "42") << name << "\n"
                                                                           << s->dump();
  }
}

TEST_F(TarnWholeNames, ControlCharactersInWholeNamesShowAsQuestionMarksOnATerminal) {
  ASSERT_TRUE(
      drive_.make_file("esc\x1b]0;t\x07-long-name.txt", 1, {utc(2026, 12, 14, 16, 5, 12), {}}));
  harness::PtyOptions options;
  options.rows = 25;
  options.cols = 80;
  options.env["TZ"] = "UTC";
  auto s = e2e::run_on_drive("tarn", {"-1pk", "esc*.*"}, drive_, options);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->screen().contains(file_part("esc?]0;t.txt", "1") + "  esc?]0;t?-long-name.txt"))
      << s->dump();
  EXPECT_EQ(s->terminal_output().find("\x1b]0;t"), std::string::npos);
}

}  // namespace
