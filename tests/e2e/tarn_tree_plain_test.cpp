// The lister's tree view without a terminal: whole outputs over small trees
// on a temporary drive, every column of the header, the lines and the footer.
// The tables run the Linux lister and the Windows one under wine on the same
// fixture.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/expected_text.h"
#include "tests/e2e/hosted_program.h"
#include "tests/e2e/paged_run.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/temp_drive.h"

namespace {

using expected::grouped;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What one directory line shows: its own pair of figures only when it has
// children, the totals always.
struct Figures {
  uint64_t own_bytes = 0;
  uint64_t own_space = 0;
  uint64_t total_bytes = 0;
  uint64_t total_space = 0;
  bool children = false;
};

// A tree line placed by columns: the name text fills 0-22 (more when it is
// longer, which moves the rest right), bars at 34 and 63, figures ending in
// columns 32, 46, 61 and 75.
std::string tree_line(std::string name_text, const Figures& f, const std::string& bar = "|") {
  std::string rest(53, ' ');
  const auto right = [&](size_t last_col, const std::string& text) {
    rest.replace(last_col - 23 + 1 - text.size(), text.size(), text);
  };
  if (f.children) {
    right(32, grouped(f.own_bytes));
    right(46, grouped(f.own_space));
  }
  right(61, grouped(f.total_bytes));
  right(75, grouped(f.total_space));
  if (name_text.size() < 23) name_text.resize(23, ' ');
  return name_text + rest.substr(0, 11) + bar + rest.substr(12, 28) + bar + rest.substr(41);
}

// A 79-character rule of `fill` with `joint` at the given columns.
std::string rule(char fill, std::initializer_list<size_t> joints, char joint = '+') {
  std::string r(79, fill);
  for (size_t col : joints) r[col] = joint;
  return r;
}

std::vector<std::string> ascii_header(const std::string& path) {
  std::string single = rule('-', {21, 34, 48, 63});
  single.replace(0, 21, std::string(21, ' '));
  return {
      "Directory of " + path + std::string(38 - path.size(), ' ') + "Volume label is not used   ",
      rule('-', {21, 48}),
      "                     |    size of requested     |    total size,  including",
      "Subdirectory name    |        directory         |     lower subdirectories",
      single,
      "                     |  in bytes  |  disk space |    in bytes  |  disk space",
      rule('-', {21, 34, 48, 63}),
  };
}

class TarnTreePlain : public testing::TestWithParam<hosts::Host> {
 protected:
  void SetUp() override {
    if (const std::string why = lister_.unavailable(); !why.empty()) GTEST_SKIP() << why;
    struct statvfs fs {};
    ASSERT_EQ(statvfs(drive_.path().c_str(), &fs), 0);
    cluster_ = fs.f_frsize;
    capacity_ = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
  }

  // The output lines from "Directory of" on; the exit code must be 0.
  std::vector<std::string> tree(std::vector<std::string> args) {
    const harness::PlainResult r = harness::run_plain(lister_.options(std::move(args)));
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.status.exited_with(0)) << r.status.describe() << "\n" << r.out;
    EXPECT_EQ(r.err, "");
    const size_t start = r.out.find("Directory of ");
    EXPECT_NE(start, std::string::npos) << r.out;
    return start == std::string::npos ? std::vector<std::string>{} : lines_of(r.out.substr(start));
  }

  // Header, the given lines and the ASCII footer; the free space, which
  // other processes change while the test runs, is compared by its form.
  void expect_tree(const std::vector<std::string>& got, const std::string& path,
                   const std::vector<std::string>& lines) {
    std::vector<std::string> want = ascii_header(path);
    want.insert(want.end(), lines.begin(), lines.end());
    want.push_back(rule('-', {34, 63}));
    ASSERT_EQ(got.size(), want.size() + 1) << testing::PrintToString(got);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
    const std::string capacity = "Disk capacity = " + grouped(capacity_) + " bytes         ";
    EXPECT_EQ(got.back().substr(0, capacity.size()), capacity);
    const std::regex disk_row(
        "Disk capacity = [0-9,]+ bytes         Available disk space = [0-9,]+ bytes");
    EXPECT_TRUE(std::regex_match(got.back(), disk_row)) << got.back();
  }

  uint64_t clusters(uint64_t bytes) const { return (bytes + cluster_ - 1) / cluster_ * cluster_; }

  // The entries of a host directory in the order the directory search of the
  // lister's host returns them. Host difference: wine hands a directory's
  // entries over sorted by name.
  std::vector<std::string> read_order(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(drive_.host_path(relative))) {
      names.push_back(e.path().filename().string());
    }
    if (lister_.on_wine()) std::sort(names.begin(), names.end());
    return names;
  }

  // A path on the fixture drive as the lister shows it: at("p\\") is
  // "c:\\p\\" on Linux.
  std::string at(const std::string& rest) const { return lister_.root() + rest; }

  harness::TempDrive drive_;
  hosts::HostedProgram lister_{GetParam(), "tarn", drive_};
  uint64_t cluster_ = 0;
  uint64_t capacity_ = 0;
};

// -p turns the pause of the default settings off, -j gives ASCII frames.
const std::vector<std::string> kTree = {"-d", "-p", "-j"};

std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_P(TarnTreePlain, DirectoryWithoutSubdirectoriesIsChargedOneClusterWhenItHasNoBytes) {
  // Nothing, only empty files, one byte, and exactly one cluster: the charge
  // for a directory without bytes is one cluster; files round up on their own.
  ASSERT_TRUE(drive_.make_dir("empty"));
  ASSERT_TRUE(drive_.make_file("zeros/a", 0) && drive_.make_file("zeros/b.txt", 0));
  ASSERT_TRUE(drive_.make_file("one/x.c", 1));
  ASSERT_TRUE(drive_.make_file("full/x.c", cluster_) && drive_.make_file("full/y", cluster_ + 1));
  const struct {
    const char* dir;
    uint64_t bytes;
    uint64_t space;
  } cases[] = {
      {"empty", 0, cluster_},
      {"zeros", 0, cluster_},
      {"one", 1, cluster_},
      {"full", 2 * cluster_ + 1, 3 * cluster_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    const std::string path = at(std::string(c.dir) + "\\");
    expect_tree(tree(with(kTree, {path})), path,
                {tree_line(c.dir, {0, 0, c.bytes, c.space, false})});
  }
}

TEST_P(TarnTreePlain, ThreeLevelsInDepthFirstOrderWithSumsFromTheDeepestUp) {
  ASSERT_TRUE(drive_.make_file("p/a.c", 1000) && drive_.make_file("p/b.h", 2500));
  ASSERT_TRUE(drive_.make_file("p/src/x.c", 4097));
  ASSERT_TRUE(drive_.make_file("p/src/lib/y.c", 1));
  ASSERT_TRUE(drive_.make_dir("p/src/inc"));
  ASSERT_TRUE(drive_.make_file("p/doc/r.txt", 0));
  const uint64_t c = cluster_;
  const Figures lib{0, 0, 1, c}, inc{0, 0, 0, c};
  const Figures src{4097, clusters(4097), 4098, clusters(4097) + 2 * c, true};
  const Figures doc{0, 0, 0, c};
  const Figures p{3500, clusters(1000) + clusters(2500), 3500 + 4098,
                  clusters(1000) + clusters(2500) + src.total_space + doc.total_space, true};

  std::vector<std::string> src_lines{tree_line("_src", src)};
  for (const std::string& name : read_order("p/src")) {
    if (name == "lib") src_lines.push_back(tree_line("__lib", lib));
    if (name == "inc") src_lines.push_back(tree_line("__inc", inc));
  }
  std::vector<std::string> lines{tree_line("p", p)};
  std::vector<std::string> one_column = lines;
  for (const std::string& name : read_order("p")) {
    if (name == "src") {
      lines.insert(lines.end(), src_lines.begin(), src_lines.end());
      one_column.push_back(src_lines[0]);
    }
    if (name == "doc") {
      lines.push_back(tree_line("_doc", doc));
      one_column.push_back(tree_line("_doc", doc));
    }
  }
  expect_tree(tree(with(kTree, {at("p")})), at("p\\"), lines);
  // One column: the top node and its children only, with their full totals.
  expect_tree(tree(with(kTree, {"-1", at("p")})), at("p\\"), one_column);
}

TEST_P(TarnTreePlain, LinksThatCannotBeFollowedCountAsDuCountsThem) {
  // A dangling link, a loop of two and one that points at itself count with
  // their own sizes, as du --apparent-size counts them.
  ASSERT_TRUE(drive_.make_file("q/real.txt", 30));
  ASSERT_TRUE(drive_.make_symlink("q/dangling", "nowhere-at-all"));
  ASSERT_TRUE(drive_.make_symlink("q/loop_a", "loop_b"));
  ASSERT_TRUE(drive_.make_symlink("q/loop_b", "loop_a"));
  ASSERT_TRUE(drive_.make_symlink("q/self", "self"));
  if (lister_.on_wine()) {
    // Host difference: wine leaves a link whose target cannot be reached out
    // of its directory's listing, so only the real file counts.
    expect_tree(tree(with(kTree, {at("q")})), at("q\\"),
                {tree_line("q", {0, 0, 30, clusters(30)})});
    return;
  }
  const uint64_t bytes = 30 + 14 + 6 + 6 + 4;
  const uint64_t space = clusters(30) + clusters(14) + 2 * clusters(6) + clusters(4);
  expect_tree(tree(with(kTree, {at("q")})), at("q\\"), {tree_line("q", {0, 0, bytes, space})});

  // du's figure holds the folder's own size too, which the tree gives as 0.
  harness::PlainOptions du;
  du.program = "/usr/bin/du";
  du.args = {"-s", "--apparent-size", "-B1", drive_.host_path("q")};
  const harness::PlainResult r = harness::run_plain(du);
  ASSERT_TRUE(r.status.exited_with(0)) << r.err;
  struct stat folder {};
  ASSERT_EQ(stat(drive_.host_path("q").c_str(), &folder), 0);
  EXPECT_EQ(std::stoull(r.out) - static_cast<uint64_t>(folder.st_size), bytes) << r.out;
}

TEST_P(TarnTreePlain, HiddenEntriesCountOnlyWhenAllFilesAreShown) {
  ASSERT_TRUE(drive_.make_file("h/.secret", 100) && drive_.make_file("h/z", 5));
  ASSERT_TRUE(drive_.make_file("h/.cache/x", 10));
  ASSERT_TRUE(drive_.make_file("h/.cache/.deeper/y", 20));
  ASSERT_TRUE(drive_.make_file("h/vis/.y", 7) && drive_.make_file("h/vis/w", 1));
  const uint64_t c = cluster_;
  // The default settings show all files: hidden directories are entered.
  {
    const Figures deeper{0, 0, 20, c};
    const Figures cache{10, c, 30, 2 * c, true};
    const Figures vis{0, 0, 8, 2 * c};
    const Figures h{105, 2 * c, 143, 6 * c, true};
    std::vector<std::string> lines{tree_line("h", h)};
    for (const std::string& name : read_order("h")) {
      if (name == ".cache") {
        // Their 8.3 forms (".cac", ".dee") lose part of the names, which
        // fit the name field whole.
        lines.push_back(tree_line("_.cache", cache));
        lines.push_back(tree_line("__.deeper", deeper));
      }
      if (name == "vis") lines.push_back(tree_line("_vis", vis));
    }
    expect_tree(tree(with(kTree, {at("h")})), at("h\\"), lines);
  }
  // Option a toggles that off: neither hidden directories nor hidden files.
  expect_tree(tree(with(kTree, {"-a", at("h")})), at("h\\"),
              {tree_line("h", {5, c, 6, 2 * c, true}), tree_line("_vis", {0, 0, 1, c})});
}

TEST_P(TarnTreePlain, PatternAppliesToSubdirectoriesAndFilesAllTheWayDown) {
  ASSERT_TRUE(drive_.make_file("p/a.c", 10) && drive_.make_file("p/a.h", 1000));
  ASSERT_TRUE(drive_.make_file("p/src/x.c", 5));  // not entered: "src" is no *.c name
  ASSERT_TRUE(drive_.make_file("p/lib.c/z.c", 3) && drive_.make_file("p/lib.c/z.h", 99));
  ASSERT_TRUE(drive_.make_dir("p/lib.c/in.c"));
  const uint64_t c = cluster_;
  expect_tree(tree(with(kTree, {at("p\\*.c")})), at("p\\"),
              {tree_line("p", {10, c, 13, 3 * c, true}),
               tree_line("_lib.c", {3, c, 3, 2 * c, true}), tree_line("__in.c", {0, 0, 0, c})});
}

TEST_P(TarnTreePlain, RootIsNamedRootAndOptionUShowsUpperCase) {
  ASSERT_TRUE(drive_.make_file("Mixed/f", 1));
  const uint64_t c = cluster_;
  const Figures root{0, c, 1, 2 * c, true};
  const Figures mixed{0, 0, 1, c};
  expect_tree(tree(with(kTree, {at("")})), at(""),
              {tree_line("<root>", root), tree_line("_mixed", mixed)});
  expect_tree(tree(with(kTree, {"-u", at("")})), at(""),
              {tree_line("<root>", root), tree_line("_MIXED", mixed)});
  expect_tree(tree(with(kTree, {"-u", at("mixed")})), at("mixed\\"), {tree_line("MIXED", mixed)});
}

TEST_P(TarnTreePlain, LevelTwelveHasNoFillerAndDeeperLevelsKeepIndenting) {
  // Levels 0 to 13 in a chain, the file at the bottom.
  std::string relative = "top";
  for (int level = 1; level <= 13; ++level) relative += "/d" + std::to_string(level);
  ASSERT_TRUE(drive_.make_file(relative + "/f.c", 42));
  const uint64_t c = cluster_;
  std::vector<std::string> lines;
  for (int level = 0; level <= 13; ++level) {
    const std::string name = level == 0 ? "top" : "d" + std::to_string(level);
    const std::string name_text =
        std::string(static_cast<size_t>(level), '_') + name + std::string(12 - name.size(), ' ');
    const uint64_t levels_below = static_cast<uint64_t>(13 - level);
    const Figures f =
        level == 13 ? Figures{0, 0, 42, c} : Figures{0, c, 42, (levels_below + 1) * c, true};
    lines.push_back(tree_line(name_text, f));
  }
  // Level 12 and below: the name text is 24 columns or more, so the rest of
  // the line moves right by one column per level past 11.
  EXPECT_EQ(lines[12].find('|'), 35u);
  EXPECT_EQ(lines[13].find('|'), 36u);
  expect_tree(tree(with(kTree, {at("top")})), at("top\\"), lines);
}

TEST_P(TarnTreePlain, LongNamesShowWholeWhereTheyFitAndEndInTildeWhereNot) {
  // A chain of levels 1 to 4. The name field ends one blank before the
  // figures: 22 columns less the indent, so 21 at level 1 and 18 at level 4.
  const std::string level4 = "level-four-" + std::string(189, 'x');  // 200 characters
  const std::vector<std::string> names = {"w", "level-one-is-21-chars", "level-two-is-21-chars",
                                          "level-3-is-19-chars", level4};
  std::string relative;
  for (const std::string& name : names) relative += (relative.empty() ? "" : "/") + name;
  ASSERT_TRUE(drive_.make_file(relative + "/f.c", 42));
  const uint64_t c = cluster_;
  const std::vector<std::string> shown = {
      "w",
      "_level-one-is-21-chars",  // fits exactly
      "__level-two-is-21-cha~",  // one too long: cut, "~" last
      "___level-3-is-19-chars",  // fits exactly
      "____level-four-xxxxxx~",  // 200 characters cut to 18
  };
  std::vector<std::string> lines;
  for (int level = 0; level <= 4; ++level) {
    const uint64_t below = static_cast<uint64_t>(4 - level);
    const Figures f = level == 4 ? Figures{0, 0, 42, c} : Figures{0, c, 42, (below + 1) * c, true};
    lines.push_back(tree_line(shown[static_cast<size_t>(level)], f));
    // The figures keep their columns: a blank before them, bars at 34 and 63.
    EXPECT_EQ(lines.back()[22], ' ');
    EXPECT_EQ(lines.back().find('|'), 34u);
  }
  expect_tree(tree(with(kTree, {at("w")})), at("w\\"), lines);
  // Option u: the same names in upper case, cut alike.
  const std::vector<std::string> upper = tree(with(kTree, {"-u", at("w")}));
  ASSERT_GT(upper.size(), 11u);
  EXPECT_EQ(upper[9].substr(0, 23), "__LEVEL-TWO-IS-21-CHA~ ");
}

TEST_P(TarnTreePlain, BoxCharactersWithoutOptionJ) {
  ASSERT_TRUE(drive_.make_file("b/k/f", 3));
  const std::vector<std::string> got = tree({"-d", "-p", at("b")});
  ASSERT_EQ(got.size(), 11u);
  const auto box_rule = [](const std::string& fill, std::vector<std::pair<size_t, std::string>> at,
                           size_t blanks = 0) {
    std::string r(blanks, ' ');
    for (size_t col = blanks; col < 79; ++col) {
      std::string ch = fill;
      for (const auto& [joint_col, joint] : at) {
        if (joint_col == col) ch = joint;
      }
      r += ch;
    }
    return r;
  };
  EXPECT_EQ(got[1], box_rule("═", {{21, "╤"}, {48, "╤"}}));
  EXPECT_EQ(got[2], "                     │    size of requested     │    total size,  including");
  EXPECT_EQ(got[4], box_rule("─", {{21, "├"}, {34, "┬"}, {48, "┼"}, {63, "┬"}}, 21));
  EXPECT_EQ(got[6], box_rule("═", {{21, "╧"}, {34, "╪"}, {48, "╧"}, {63, "╪"}}));
  const uint64_t c = cluster_;
  EXPECT_EQ(got[7], tree_line("b", {0, c, 3, 2 * c, true}, "│"));
  EXPECT_EQ(got[8], tree_line("_k", {0, 0, 3, c}, "│"));
  EXPECT_EQ(got[9], box_rule("═", {{34, "╧"}, {63, "╧"}}));
}

TEST_P(TarnTreePlain, PauseCountsRulesHeadingsAndLinesButNotTheLabelOrFooter) {
  // Pausing is on in the default settings; a page pauses only on the
  // terminal, where Enter goes on. The count starts at 7, the heading adds 6,
  // so on 25 rows the prompt follows the 12th tree line.
  if (lister_.on_wine()) {
    GTEST_SKIP() << "a pause needs a terminal: the Windows build's console is not built yet";
  }
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(drive_.make_dir("top/d" + std::to_string(i)));
  harness::PtyOptions options;
  options.program = harness::built_program("tarn");
  options.args = {"-d", "-j", at("top")};
  options.cols = 100;  // the footer's line fits
  options.cwd = drive_.path();
  options.env["DOSDRIVES"] = drive_.dosdrives('C');
  options.env["TARN"] = std::nullopt;
  const paged_run::PagedRun run = paged_run::run_paged(options);
  EXPECT_EQ(run.status.describe(), "exit 0");
  const auto start = std::find_if(run.lines.begin(), run.lines.end(), [](const std::string& l) {
    return l.starts_with("Directory of ");
  });
  ASSERT_NE(start, run.lines.end());
  const std::vector<std::string> got(start, run.lines.end());
  ASSERT_EQ(got.size(), 7u + 14u + 1u + 2u);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i] == "Press any key to continue (or ESC to exit)", i == 19) << i << got[i];
  }

  // Without a terminal standard output is no page: no pause, no prompt.
  const std::vector<std::string> plain = tree({"-d", "-j", at("top")});
  EXPECT_EQ(plain.size(), 7u + 14u + 2u);
  for (const std::string& line : plain) EXPECT_EQ(line.find("Press any key"), std::string::npos);
}

TEST_P(TarnTreePlain, LongPathPutsTheVolumeLabelOnItsOwnLine) {
  const std::string dir = "a-directory-name-of-thirty-characters";
  ASSERT_TRUE(drive_.make_dir(dir));
  const std::vector<std::string> got = tree(with(kTree, {at(dir)}));
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], "Directory of " + at(dir) + "\\");
  EXPECT_EQ(got[1], "Volume label is not used   ");
}

ON_BOTH_HOSTS(TarnTreePlain);

}  // namespace
