// The lister's listings without a terminal: whole plain listings of a fixture
// directory in every layout and order, extension groups, batch lines,
// exclusions, executables only, redundant file specs, several groups and
// drives, the empty listing and the pause count. The tables run the Linux
// lister and the Windows one under wine on the same fixture.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

#include <ctime>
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
using expected::utc;

const std::string kBanner = "\n" + std::string(28, ' ') + " TARN.EXE - Version 1.67  \n";
const std::string kPrompt = "Press any key to continue (or ESC to exit)";
const std::string kNoMatch = "\nNo matching files found.\n";

// The 79-character double rule with `joint` at the given columns.
std::string rule(const std::string& joint, const std::vector<int>& joints) {
  std::string text;
  for (int col = 0; col < 79; ++col) {
    bool at_joint = false;
    for (int j : joints) at_joint = at_joint || j == col;
    text += at_joint ? joint : "═";
  }
  return text;
}

const std::vector<int> kJoints1 = {};
const std::vector<int> kJoints2 = {39};
const std::vector<int> kJoints4 = {19, 39, 59};
const std::vector<int> kJoints6 = {12, 25, 38, 51, 64};

std::string header(const std::string& dir_path, const std::vector<int>& joints,
                   const std::string& label = "not used   ") {
  std::string path = "Directory of " + dir_path;
  if (dir_path.size() < 39) path += std::string(39 - dir_path.size(), ' ');
  if (dir_path.size() > 39) path += "\n";
  return "\n" + std::string(79, '*') + "\n\n" + path + "Volume label is " + label + "\n" +
         rule("╤", joints) + "\n";
}

// The footer; its disk line is checked apart (free space changes as others
// write) and stands as "<disk>".
std::string footer(size_t count, const std::string& bytes, const std::string& space,
                   const std::vector<int>& joints) {
  return rule("╧", joints) + "\n" + std::to_string(count) + " files totalling " + bytes +
         " bytes, occupying " + space + " bytes of disk space\n<disk>\n";
}

std::string lines(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

struct FixtureFile {
  const char* name;
  uint64_t size;
  std::time_t mtime;
};

class TarnListingPlain : public testing::TestWithParam<hosts::Host> {
 protected:
  void SetUp() override {
    if (const std::string why = lister_.unavailable(); !why.empty()) GTEST_SKIP() << why;
    // sub, readme, a.c (read-only), b.com, prog.exe, .hidden, data.img
    const FixtureFile files[] = {
        {"readme", 5, utc(2026, 3, 14, 14, 24, 36)},
        {"a.c", 12345, utc(1999, 12, 31, 23, 59, 58)},
        {"prog.exe", 3000, utc(2024, 1, 2, 3, 4, 6)},
        {"b.com", 0, utc(2024, 1, 2, 1, 0, 0)},
        {"data.img", 70000, utc(2025, 11, 30, 22, 0, 0)},
        {".hidden", 1, utc(2026, 1, 1, 0, 0, 0)},
    };
    for (const FixtureFile& f : files) ASSERT_TRUE(drive_.make_file(f.name, f.size, {f.mtime, {}}));
    ASSERT_TRUE(drive_.apply("a.c", {{}, 0444}));
    ASSERT_TRUE(drive_.make_dir("sub", {utc(2025, 6, 7, 8, 9, 10), {}}));
    struct statvfs fs {};
    ASSERT_EQ(statvfs(drive_.path().c_str(), &fs), 0);
    cluster_ = fs.f_frsize;
    capacity_ = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
  }

  uint64_t space(std::initializer_list<uint64_t> sizes) const {
    uint64_t total = 0;
    for (uint64_t s : sizes) total += (s + cluster_ - 1) / cluster_ * cluster_;
    return total;
  }
  // Bytes on disk of the whole fixture.
  std::string fixture_space() const { return grouped(space({5, 12345, 3000, 0, 70000, 1})); }

  // Runs tarn in the drive's root with pausing off unless `pause` is asked for.
  harness::PlainResult run(std::vector<std::string> args, bool pause = false,
                           harness::EnvChanges env = {}) {
    if (!pause) args.insert(args.begin(), "-p");
    env.try_emplace("TZ", "UTC");
    harness::PlainResult result = run_plain(lister_.options(std::move(args), std::move(env)));
    EXPECT_EQ(result.error, "");
    return result;
  }

  // The output with every disk line checked (this drive's capacity, some
  // free-space figure) and replaced by "<disk>".
  std::string listing(std::vector<std::string> args, bool pause = false,
                      harness::EnvChanges env = {}) {
    const harness::PlainResult r = run(std::move(args), pause, std::move(env));
    EXPECT_EQ(r.status.describe(), "exit 0") << r.out;
    EXPECT_EQ(r.err, "");
    static const std::regex disk(
        "Disk capacity = ([0-9,]+) bytes {9}Available disk space = [0-9]{1,3}(,[0-9]{3})* bytes");
    std::istringstream in(r.out);
    std::string text;
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_match(line, m, disk)) {
        EXPECT_EQ(m[1].str(), grouped(capacity_)) << line;
        line = "<disk>";
      }
      text += line + "\n";
    }
    return text;
  }

  // The fixture drive's root as the lister shows it: "c:\\" on Linux.
  std::string root() const { return lister_.root(); }

  harness::TempDrive drive_;
  hosts::HostedProgram lister_{GetParam(), "tarn", drive_};
  uint64_t cluster_ = 1;
  uint64_t capacity_ = 0;
};

TEST_P(TarnListingPlain, EveryLayoutDownAndAcross) {
  const std::string total = footer(7, "85,351", fixture_space(), {});
  const std::vector<std::string> one = {
      "\\sub                  _d___  08:09:10  Jun 07, 2025",
      "readme             5  a____  14:24:36  Mar 14, 2026",
      "a       .c     12345  a___r  23:59:58  Dec 31, 1999",
      "b       .com       0  a____  01:00:00  Jan 02, 2024",
      "prog    .exe    3000  a____  03:04:06  Jan 02, 2024",
      // The cut to 8.3 (".hid") loses part of the name: the whole name follows.
      "        .hid       1  a__h_  00:00:00  Jan 01, 2026  .hidden",
      "data    .img   70000  a____  22:00:00  Nov 30, 2025",
  };
  const struct {
    std::vector<std::string> args;
    const std::vector<int>& joints;
    std::vector<std::string> rows;
  } cases[] = {
      {{"-1"}, kJoints1, one},
      {{"-lh"}, kJoints1, one},  // across, one column: still one line per entry
      {{"-2"},
       kJoints2,
       {
           "\\sub            <DIR>  07-Jun-25 08:09 │prog    .exe     3000  02-Jan-24 03:04 ",
           "readme              5  14-Mar-26 14:24 │        .hid        1  01-Jan-26 00:00 ",
           "a       .c      12345  31-Dec-99 23:59 │data    .img    70000  30-Nov-25 22:00 ",
           "b       .com        0  02-Jan-24 01:00 │",
       }},
      {{"-2h"},
       kJoints2,
       {
           "\\sub            <DIR>  07-Jun-25 08:09 │readme              5  14-Mar-26 14:24 ",
           "a       .c      12345  31-Dec-99 23:59 │b       .com        0  02-Jan-24 01:00 ",
           "prog    .exe     3000  02-Jan-24 03:04 │        .hid        1  01-Jan-26 00:00 ",
           "data    .img    70000  30-Nov-25 22:00 │",
       }},
      {{},  // the default settings: four columns
       kJoints4,
       {
           "\\sub          <DIR>│a       .c    12345│prog    .exe   3000│data    .img  70000",
           "readme            5│b       .com      0│        .hid      1│",
       }},
      {{"-4h"},
       kJoints4,
       {
           "\\sub          <DIR>│readme            5│a       .c    12345│b       .com      0",
           "prog    .exe   3000│        .hid      1│data    .img  70000│",
       }},
      {{"-6"},
       kJoints6,
       {
           "\\sub        │a       .c  │prog    .exe│data    .img│",
           "readme      │b       .com│        .hid│",
       }},
      {{"-6h"},
       kJoints6,
       {
           "\\sub        │readme      │a       .c  │b       .com│prog    .exe│        .hid",
           "data    .img│            │            │            │            │",
       }},
  };
  for (const auto& c : cases) {
    const std::string expected = kBanner + header(root(), c.joints) + lines(c.rows) +
                                 footer(7, "85,351", fixture_space(), c.joints);
    EXPECT_EQ(listing(c.args), expected) << testing::PrintToString(c.args);
  }
}

TEST_P(TarnListingPlain, SortOrdersWithAndWithoutDirectoriesFirst) {
  const std::string blanks = "│            │            │            │            │";
  const struct {
    std::vector<std::string> args;
    std::string first_row;
    std::string last;
  } cases[] = {
      // Directories first is on in the default settings; g turns it off.
      {{"-6hn"},
       "\\sub        │        .hid│a       .c  │b       .com│data    .img│prog    .exe",
       "readme      "},
      {{"-6hng"},
       "        .hid│a       .c  │b       .com│data    .img│prog    .exe│readme      ",
       "\\sub        "},
      {{"-6hnr"},
       "\\sub        │readme      │prog    .exe│data    .img│b       .com│a       .c  ",
       "        .hid"},
      {{"-6hs"},
       "\\sub        │b       .com│        .hid│readme      │prog    .exe│a       .c  ",
       "data    .img"},
      // By date and time: the same day sorts by the time, oldest first.
      {{"-6ht"},
       "\\sub        │a       .c  │b       .com│prog    .exe│data    .img│        .hid",
       "readme      "},
      {{"-6htr"},
       "\\sub        │readme      │        .hid│data    .img│prog    .exe│b       .com",
       "a       .c  "},
      {{"-6her"},
       "\\sub        │data    .img│        .hid│prog    .exe│b       .com│a       .c  ",
       "readme      "},
  };
  for (const auto& c : cases) {
    const std::string expected = kBanner + header(root(), kJoints6) + c.first_row + "\n" + c.last +
                                 blanks + "\n" + footer(7, "85,351", fixture_space(), kJoints6);
    EXPECT_EQ(listing(c.args), expected) << testing::PrintToString(c.args);
  }
}

TEST_P(TarnListingPlain, ExtensionGroups) {
  for (int i = 1; i <= 9; ++i) {
    ASSERT_TRUE(drive_.make_file("t" + std::to_string(i) + ".exe", 10, {utc(2020, 1, 1, 0, 0, 0)}));
  }
  ASSERT_TRUE(drive_.make_dir("zz"));
  const std::string indent(14, ' ');
  const std::string expected =
      kBanner + header(root(), {}) +
      lines({
          "Directories:  \\sub" + std::string(12, ' ') + "\\zz" + std::string(13, ' '),
          "     files :  readme    ",
          ".C   files :  a         ",
          ".COM files :  b         ",
          ".EXE files :  prog      t1        t2        t3        t4        t5        ",
          indent + "t6        t7        t8        t9        ",
          ".HID files :  " + std::string(10, ' '),
          ".IMG files :  data      ",
          "",
      }) +
      footer(17, "85,441",
             grouped(space({5, 12345, 3000, 0, 70000, 1, 10, 10, 10, 10, 10, 10, 10, 10, 10})), {});
  EXPECT_EQ(listing({"-q"}), expected);
}

TEST_P(TarnListingPlain, BatchLinesKeepTheNamesCase) {
  ASSERT_TRUE(drive_.make_file("Mixed.TXT", 3));
  // Prefix and suffix are written as given, blanks included; no banner,
  // header or totals; directories are lines like any other.
  const harness::PlainResult r = run({"-b", "[", "copy ", "]", " a:\\", "*.*", "!.img"});
  EXPECT_EQ(r.status.describe(), "exit 0");
  EXPECT_EQ(r.out, lines({"copy sub a:\\", "copy readme a:\\", "copy a.c a:\\", "copy b.com a:\\",
                          "copy prog.exe a:\\", "copy .hidden a:\\", "copy Mixed.TXT a:\\"}));
  EXPECT_EQ(run({"-bf", "*.c"}).out, "a.c\n");
  // Nothing at all for a directory without a match.
  EXPECT_EQ(run({"-b", "*.zzz"}).out, "");
}

TEST_P(TarnListingPlain, ExclusionsHiddenFilesAndFilesOnly) {
  const struct {
    std::vector<std::string> args;
    std::string row;
  } cases[] = {
      {{"-6", "!.c", "!.exe"},
       "\\sub        │readme      │b       .com│        .hid│data    .img│"},
      // An exclusion without an extension removes every name without one,
      // directories included.
      {{"-6", "!"}, "a       .c  │b       .com│prog    .exe│        .hid│data    .img│"},
      {{"-6a"}, "\\sub        │readme      │a       .c  │b       .com│prog    .exe│data    .img"},
      {{"-6f"}, "readme      │a       .c  │b       .com│prog    .exe│        .hid│data    .img"},
  };
  for (const auto& c : cases) {
    const std::string out = listing(c.args);
    EXPECT_NE(out.find("\n" + c.row + "\n"), std::string::npos)
        << testing::PrintToString(c.args) << "\n"
        << out;
  }
  // With -u the names show in upper case.
  EXPECT_NE(listing({"-6u", "*.c"}).find("\nA       .C  │"), std::string::npos);
}

TEST_P(TarnListingPlain, ExecutablesOnlyAndRedundantSpecifications) {
  ASSERT_TRUE(drive_.make_file("run.bat", 7, {utc(2021, 5, 6, 7, 8, 10)}));
  ASSERT_TRUE(drive_.make_file("cat.h", 2, {utc(2021, 5, 6, 7, 8, 10)}));
  ASSERT_TRUE(drive_.make_file("cat.c", 4, {utc(2021, 5, 6, 7, 8, 10)}));
  const auto row6 = [](std::vector<std::string> cells) {
    std::string row;
    for (size_t k = 0; k < cells.size(); ++k) row += cells[k] + (k + 1 < 6 ? "│" : "");
    for (size_t k = cells.size() + 1; k < 6; ++k) row += std::string(12, ' ') + "│";
    return row;
  };
  const std::string bat = "run     .bat", com = "b       .com", exe = "prog    .exe";
  const std::string ac = "a       .c  ", catc = "cat     .c  ", cath = "cat     .h  ";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> cells;
  } cases[] = {
      {{"-6x"}, {bat, com, exe}},
      {{"-6x", "*.c"}, {bat, ac, catc, com, exe}},
      {{"-6x", "*.*", "*.*"}, {bat, com, exe}},
      // The same file spec twice: each file once.
      {{"-6", "*.c", "*.c"}, {ac, catc}},
      // cat.* covers *.c once the extensions are compared: only cat.* stays.
      {{"-6", "*.c", "cat.*"}, {catc, cath}},
  };
  for (const auto& c : cases) {
    const std::string out = listing(c.args);
    const std::string expected_row = "\n" + row6(c.cells) + "\n";
    EXPECT_NE(out.find(expected_row), std::string::npos) << testing::PrintToString(c.args) << "\n"
                                                         << out;
    EXPECT_EQ(out.find("Directory of", out.find("Directory of") + 1), std::string::npos)
        << "one listing: " << testing::PrintToString(c.args);
  }
  // Two directories: each group gets its own executable patterns.
  ASSERT_TRUE(drive_.make_file("sub/tool.exe", 1));
  ASSERT_TRUE(drive_.make_file("sub/n.txt", 1));
  ASSERT_TRUE(drive_.make_file("sub/skip.dat", 1));
  EXPECT_EQ(run({"-bx", "sub\\*.txt", "*.c"}).out,
            lines({"run.bat", "a.c", "cat.c", "b.com", "prog.exe", "tool.exe", "n.txt"}));
  // *.c beside *.*: the *.c is dropped, each file listed once.
  EXPECT_EQ(run({"-bf", "*.*", "*.c"}).out, lines({"readme", "run.bat", "a.c", "cat.c", "b.com",
                                                   "prog.exe", "cat.h", ".hidden", "data.img"}));
}

TEST_P(TarnListingPlain, WithoutExtensionListedOncePerMatchingSpecification) {
  // "*" and "*." both match names without an extension; neither is dropped.
  EXPECT_NE(
      listing({"-6", "*", "*."}).find("\n\\sub        │\\sub        │readme      │readme      │"),
      std::string::npos);
  // A name cut to eight characters: equal patterns, paths of different
  // lengths; both stay, each finding its own file.
  ASSERT_TRUE(drive_.make_file("abcdefghi.txt", 1));
  ASSERT_TRUE(drive_.make_file("abcdefgh.txt", 2));
  EXPECT_EQ(run({"-b", "abcdefghi.txt", "abcdefgh.txt"}).out, "abcdefgh.txt\nabcdefghi.txt\n");
}

TEST_P(TarnListingPlain, GroupsByDirectoryInTextOrder) {
  ASSERT_TRUE(drive_.make_file("a/a.c", 1, {utc(2020, 2, 3, 4, 5, 6)}));
  ASSERT_TRUE(drive_.make_file("a/z.c", 2, {utc(2020, 2, 3, 4, 5, 6)}));
  ASSERT_TRUE(drive_.make_file("a/b/m.h", 3, {utc(2020, 2, 3, 4, 5, 6)}));
  ASSERT_TRUE(drive_.apply("a/b", {utc(2020, 2, 3, 4, 5, 6), {}}));
  ASSERT_TRUE(drive_.apply("a", {utc(2020, 2, 3, 4, 5, 6), {}}));
  const auto group = [&](const std::string& dir, const std::string& row, size_t count,
                         uint64_t bytes) {
    return header(dir, kJoints4) + row + "\n" +
           footer(count, grouped(bytes), grouped(space({bytes})), kJoints4);
  };
  const std::string blank = std::string(19, ' ') + "│";
  const auto cell = [](const std::string& name_ext, char size) {
    return name_ext + " " + std::string(5, ' ') + size + "│";
  };
  // c:\a\b\ sorts between c:\a\a.c and c:\a\z.c: c:\a\ is listed twice.
  EXPECT_EQ(listing({"a\\z.c", "a\\b", "a\\a.c"}),
            kBanner + group(root() + "a\\", cell("a       .c  ", '1') + blank + blank, 1, 1) +
                group(root() + "a\\b\\", cell("m       .h  ", '3') + blank + blank, 1, 3) +
                group(root() + "a\\", cell("z       .c  ", '2') + blank + blank, 1, 2));
  // *.c and *.h of one directory: one listing, one total.
  const std::string out = listing({"a\\*.c", "a\\b\\..\\*.h"});
  EXPECT_NE(out.find("\n" + cell("a       .c  ", '1') + cell("z       .c  ", '2') + blank + "\n" +
                     rule("╧", kJoints4) + "\n2 files"),
            std::string::npos)
      << out;
}

TEST_P(TarnListingPlain, TwoDrivesInTheOrderOfTheirLetters) {
  harness::TempDrive other;
  ASSERT_TRUE(other.make_file("x.txt", 9, {utc(2022, 2, 2, 2, 2, 2)}));
  harness::EnvChanges env;
  std::string second = "d:\\";
  std::string label = "  BACKUPV1 ";
  std::unique_ptr<harness::WineDrive> wine_other;
  if (lister_.on_wine()) {
    // Host difference: under wine the second drive is another drive of the
    // prefix, and a folder mapped there has no volume label.
    wine_other = std::make_unique<harness::WineDrive>(other.path());
    ASSERT_NE(wine_other->letter(), 0);
    second = std::string(1, wine_other->letter()) + ":\\";
    label = "not used   ";
  } else {
    env["DOSDRIVES"] = drive_.dosdrives('C') + ";" + other.dosdrives('D', "BACKUP.V1");
  }
  const std::string out =
      listing({"-6", second.substr(0, 2), root().substr(0, 2) + "*.c"}, false, env);
  const std::string blank = std::string(12, ' ') + "│";
  const size_t first_at =
      out.find(header(root(), kJoints6) + "a       .c  │" + blank + blank + blank + blank + "\n");
  const size_t second_at = out.find(header(second, kJoints6, label) + "x       .txt│" + blank +
                                    blank + blank + blank + "\n");
  ASSERT_NE(first_at, std::string::npos) << out;
  ASSERT_NE(second_at, std::string::npos) << out;
  EXPECT_EQ(first_at < second_at, root() < second) << out;
}

TEST_P(TarnListingPlain, EmptyListingHasNoColumnJoints) {
  const std::string expected = kBanner + header(root(), {}) + kNoMatch + footer(0, "0", "0", {});
  for (const char* layout : {"-1", "-2", "-4", "-6", "-q"}) {
    EXPECT_EQ(listing({layout, "*.zzz"}), expected) << layout;
  }
}

TEST_P(TarnListingPlain, LongPathPutsTheLabelOnALineOfItsOwn) {
  // c:\a-directory-name-long-enough\to-pass-39\ has 45 characters.
  ASSERT_TRUE(
      drive_.make_file("a-directory-name-long-enough/to-pass-39/f", 1, {utc(2020, 1, 1, 0, 0, 0)}));
  const std::string out = listing({"-1", "a-directory-name-long-enough\\to-pass-39"});
  EXPECT_NE(out.find("\nDirectory of " + root() +
                     "a-directory-name-long-enough\\to-pass-39\\\n"
                     "Volume label is not used   \n"),
            std::string::npos)
      << out;
}

TEST_P(TarnListingPlain, StoredDosAttributesInAndOutsideTheWorkingDirectory) {
  // user.DOSATTRIB decides hidden, system and archive, in the directory the
  // lister runs in and in any other.
  ASSERT_TRUE(drive_.make_file("kept.dat", 1, {utc(2020, 1, 1, 0, 0, 0)}));
  ASSERT_TRUE(drive_.make_file("sub/kept.dat", 1, {utc(2020, 1, 1, 0, 0, 0)}));
  for (const char* path : {"kept.dat", "sub/kept.dat"}) {
    if (setxattr(drive_.host_path(path).c_str(), "user.DOSATTRIB", "0x6", 3, 0) != 0) {
      GTEST_SKIP() << "no user extended attributes here";
    }
  }
  // Host difference: wine reports every file's archive bit, whatever is stored.
  const std::string line = lister_.on_wine()
                               ? "\nkept    .dat       1  a_sh_  00:00:00  Jan 01, 2020\n"
                               : "\nkept    .dat       1  __sh_  00:00:00  Jan 01, 2020\n";
  for (const char* spec : {"*.dat", "sub\\*.dat"}) {
    const std::string out = listing({"-1", spec});
    EXPECT_NE(out.find(line), std::string::npos) << spec << "\n" << out;
  }
}

TEST_P(TarnListingPlain, LinksThatCannotBeFollowedAreOrdinaryFilesOfTheirOwnSize) {
  // A dangling link, two links that point at each other and one that points
  // at itself: each an archive file of the link's own size, as ls -l sizes it.
  ASSERT_TRUE(drive_.make_file("links/real.txt", 30, {utc(2020, 1, 1, 0, 0, 0)}));
  ASSERT_TRUE(drive_.make_symlink("links/dangling", "nowhere-at-all"));
  ASSERT_TRUE(drive_.make_symlink("links/loop_a", "loop_b"));
  ASSERT_TRUE(drive_.make_symlink("links/loop_b", "loop_a"));
  ASSERT_TRUE(drive_.make_symlink("links/self", "self"));
  const std::string out = listing({"-1", "links"});
  if (lister_.on_wine()) {
    // Host difference: wine leaves a link whose target cannot be reached out
    // of its directory's listing.
    EXPECT_NE(out.find("\nreal    .txt      30  a____  "), std::string::npos) << out;
    EXPECT_NE(out.find("\n1 files totalling 30 bytes"), std::string::npos) << out;
    return;
  }
  for (const char* line : {"\ndangling          14  a____  ", "\nloop_a             6  a____  ",
                           "\nloop_b             6  a____  ", "\nself               4  a____  "}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  EXPECT_NE(out.find("\n5 files totalling 60 bytes, occupying " +
                     grouped(space({30, 14, 6, 6, 4})) + " bytes of disk space\n"),
            std::string::npos)
      << out;
}

TEST_P(TarnListingPlain, SixtyFourBitSizesAndTotals) {
  ASSERT_TRUE(drive_.make_file("big/disk.img", 6442450944ULL, {utc(2026, 1, 1, 0, 0, 0)}));
  const std::string out = listing({"-1", "big"});
  EXPECT_NE(out.find("\ndisk    .img 6442450944  a____  00:00:00  Jan 01, 2026\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\n1 files totalling 6,442,450,944 bytes, occupying " +
                     grouped(space({6442450944ULL})) + " bytes of disk space\n"),
            std::string::npos)
      << out;
}

TEST_P(TarnListingPlain, ControlCharactersAndWideLettersWhenRedirected) {
  // Redirected output keeps the name's bytes; widths count characters.
  ASSERT_TRUE(drive_.make_file("a\tb.txt", 1, {utc(2020, 1, 1, 0, 0, 0)}));
  ASSERT_TRUE(drive_.make_file("r\xC3\xA9sum\xC3\xA9.doc", 2, {utc(2020, 1, 1, 0, 0, 0)}));
  const std::string out = listing({"-4", "*.txt", "*.doc"});
  EXPECT_NE(out.find("\nr\xC3\xA9sum\xC3\xA9  .doc      2│a\tb     .txt      1│" +
                     std::string(19, ' ') + "│\n"),
            std::string::npos)
      << out;
}

TEST_P(TarnListingPlain, PausesAfterCountedLines) {
  // The count starts at 7 and the plain header is not counted: with 25 rows
  // the first prompt comes after 18 counted lines, the next 24 later. A page
  // pauses only on the terminal, where Enter goes on.
  if (lister_.on_wine()) {
    GTEST_SKIP() << "a pause needs a terminal: the Windows build's console is not built yet";
  }
  for (int i = 0; i < 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.txt", i);
    ASSERT_TRUE(drive_.make_file(name, 1, {utc(2020, 1, 1, 0, 0, 0)}));
  }
  harness::PtyOptions options;
  options.program = harness::built_program("tarn");
  options.args = {"-1k", "*.txt"};
  options.cols = 100;  // the footer's line fits
  options.cwd = drive_.path();
  options.env["DOSDRIVES"] = drive_.dosdrives('C');
  options.env["TARN"] = std::nullopt;
  options.env["TZ"] = "UTC";
  const paged_run::PagedRun paged = paged_run::run_paged(options);
  EXPECT_EQ(paged.status.describe(), "exit 0");
  const std::vector<std::string>& out_lines = paged.lines;
  // The banner (2 lines) and the header (5), then f00 to f39.
  ASSERT_EQ(out_lines.size(), 7u + 40u + 2u + 3u);
  EXPECT_EQ(out_lines[7 + 17], "f17     .txt       1  a____  00:00:00  Jan 01, 2020");
  EXPECT_EQ(out_lines[7 + 18], kPrompt);
  EXPECT_EQ(out_lines[7 + 19], "f18     .txt       1  a____  00:00:00  Jan 01, 2020");
  // The prompt counts as 1; then f18 to f39, the rule and the totals make 25.
  EXPECT_EQ(out_lines[7 + 19 + 22], rule("╧", {}));
  EXPECT_EQ(out_lines[7 + 19 + 23].substr(0, 9), "40 files ");
  EXPECT_EQ(out_lines[7 + 19 + 24], kPrompt);
  EXPECT_EQ(out_lines[7 + 19 + 25].substr(0, 16), "Disk capacity = ");

  // Without a terminal standard output is no page: no pause, no prompt.
  const harness::PlainResult r = run({"-1", "*.txt"}, true);
  EXPECT_EQ(r.status.describe(), "exit 0");
  EXPECT_EQ(r.out.find(kPrompt), std::string::npos);
  EXPECT_NE(r.out.find("f39     .txt"), std::string::npos);
}

ON_BOTH_HOSTS(TarnListingPlain);

}  // namespace
