/*
 * Checks the way from the program's arguments to a filled Lister. prepare_arguments lower-cases
 * them, puts the value of an environment variable in place of argument zero if there is one, and
 * reports in `first` where parsing begins. parse_arguments then turns them into option bits,
 * exclusions, batch strings and file specifications. Options build on the defaults from left to
 * right, so the order of the arguments matters. Tests that resolve specifications against drive C:
 * get it mapped by CommandLineSpecs.
 */
#include "tarn/options.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "settings/defaults.h"
#include "tarn/run.h"

namespace tarn {
namespace {

using namespace settings;

// The defaults are written as numbers and not read from default_settings(), so a changed default
// makes these tests fail.
constexpr uint16_t kDefault1 = 0x0C58;  // four columns, pause, clear, all files, dirs first
constexpr uint16_t kDefault2 = 0x0010;  // colour

struct Words {
  uint16_t options;
  uint16_t options2;
};

// The option words after parsing `args` (already lower-cased) from the defaults.
Words parse_words(const std::vector<std::string>& args) {
  // Each call starts from a new Lister, so no option carries over from one case to the next.
  Lister lister = make_lister(default_settings());
  std::vector<std::string> all{"tarn"};
  all.insert(all.end(), args.begin(), args.end());
  EXPECT_EQ(parse_arguments(lister, all, 1).exit_code, 0);
  // None of the arguments may have been taken for a file specification.
  EXPECT_TRUE(lister.spec_table.empty());
  return {lister.options, lister.options2};
}

// A letter whose bit is on by default, such as p or g, shows as a cleared bit, and one whose bit
// is off as a set bit. The expected words are built from the defaults, so a letter that disturbs
// an unrelated bit fails too.
TEST(OptionLetters, EachLetter) {
  const struct {
    const char* group;
    uint16_t options;
    uint16_t options2;
  } cases[] = {
      {"-1", kDefault1 & ~OPT_COLUMNS_MASK, kDefault2},
      {"-l", kDefault1 & ~OPT_COLUMNS_MASK, kDefault2},
      {"-2", (kDefault1 & ~OPT_COLUMNS_MASK) | OPT_COLUMNS_2, kDefault2},
      {"-4", kDefault1, kDefault2},
      {"-6", kDefault1 | OPT_COLUMNS_6, kDefault2},
      {"-3", kDefault1, kDefault2 | OPT2_LINES_RETURN},
      {"-5", kDefault1, kDefault2 | OPT2_LINES_STAY},
      {"-?", kDefault1 | OPT_HELP, kDefault2},
      {"-v", kDefault1 | OPT_INFO, kDefault2},
      {"-a", kDefault1 & ~OPT_ALL_FILES, kDefault2},
      {"-b", kDefault1, kDefault2 | OPT2_BATCH},
      {"-c", kDefault1 & ~OPT_CLEAR_SCREEN, kDefault2},
      {"-d", kDefault1 | OPT_TREE, kDefault2},
      {"-f", kDefault1 | OPT_FILES_ONLY, kDefault2},
      {"-e", kDefault1, kDefault2},
      {"-n", kDefault1 | OPT_SORT_NAME, kDefault2},
      {"-s", kDefault1 | OPT_SORT_SIZE, kDefault2},
      {"-t", kDefault1 | OPT_SORT_DATE, kDefault2},
      {"-g", kDefault1 & ~OPT_DIRS_FIRST, kDefault2},
      {"-h", kDefault1, kDefault2 | OPT2_HORIZONTAL},
      {"-j", kDefault1, kDefault2 | OPT2_ASCII},
      {"-k", kDefault1, 0},
      {"-p", kDefault1 & ~OPT_PAUSE, kDefault2},
      {"-q", kDefault1, kDefault2 | OPT2_BY_EXT},
      {"-r", kDefault1 | OPT_REVERSE, kDefault2},
      {"-u", kDefault1 | OPT_UPPERCASE, kDefault2},
      {"-x", kDefault1 | OPT_EXEC_ONLY, kDefault2},
      {"-z", kDefault1 | OPT_SPARE, kDefault2},
      // Not option letters: ignored without a message.
      {"-078 -/w+.y", kDefault1, kDefault2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args;
    std::string group = c.group;
    // Splits the text at blanks, so "-078 -/w+.y" becomes two arguments. For the last piece npos
    // serves twice: as the length it takes the rest of the string, and as the new position it ends
    // the loop.
    for (size_t at = 0; at != std::string::npos;) {
      const size_t blank = group.find(' ', at);
      args.push_back(group.substr(at, blank == std::string::npos ? blank : blank - at));
      at = blank == std::string::npos ? blank : blank + 1;
    }
    const Words w = parse_words(args);
    EXPECT_EQ(w.options, static_cast<uint16_t>(c.options)) << c.group;
    EXPECT_EQ(w.options2, static_cast<uint16_t>(c.options2)) << c.group;
  }
}

// Both lists of a pair must lead to the same option words. A "-" or "/" inside a group is passed
// over, so "-p/2" followed by "-g" equals "-p2g".
TEST(OptionLetters, GroupsAndExclusiveLetters) {
  const struct {
    std::vector<std::string> first;
    std::vector<std::string> second;
  } same[] = {
      {{"-p/2", "-g"}, {"-p2g"}},
      {{"/p-2g"}, {"-p2g"}},
      {{"-q", "-n"}, {"-n"}},   // the sort letter cancels an earlier q
      {{"-n", "-q"}, {"-nq"}},  // a q after it stays
      {{"-d", "-d"}, {"-d"}},   // d is not a toggle
      {{"-d", "-f"}, {"-f"}},   // f replaces d
      {{"-f", "-d"}, {"-d"}},
      {{"-2", "-6"}, {"-6"}},     // the last column letter wins
      {{"-??", "-vv"}, {"-?v"}},  // ? and v only switch on
      {{"-pp"}, {}},              // a toggle twice is no change
  };
  for (const auto& c : same) {
    const Words a = parse_words(c.first);
    const Words b = parse_words(c.second);
    EXPECT_EQ(a.options, b.options) << testing::PrintToString(c.first);
    EXPECT_EQ(a.options2, b.options2) << testing::PrintToString(c.first);
  }
  // The pairs above only compare one parse with another; these checks name the bits that must be
  // on or off.
  const Words qn = parse_words({"-q", "-n"});
  EXPECT_EQ(qn.options & OPT_SORT_MASK, OPT_SORT_NAME);
  EXPECT_FALSE(qn.options2 & OPT2_BY_EXT);
  EXPECT_TRUE(parse_words({"-n", "-q"}).options2 & OPT2_BY_EXT);
  const Words df = parse_words({"-d", "-f"});
  EXPECT_EQ(df.options & (OPT_TREE | OPT_FILES_ONLY), OPT_FILES_ONLY);
}

// An exclusion keeps just the extension of its text, cut to four characters with the dot:
// "!old\memo.text" is stored as ".tex". A text without an extension still adds an empty entry, and
// the entries stay in argument order.
TEST(CommandLine, ExclusionsAndBatchStrings) {
  Lister lister = make_lister(default_settings());
  const std::vector<std::string> args = {
      "tarn",
      "!*.bak",
      "!old\\memo.text",
      "!readme",
      "!",
      "!*.b?k",
      "!sub\\..",
      "!c:x.y",
      "[rem ",
      "]",
      "-x",
      "   !.o",
      "[",
      "!not-an-exclusion",
  };
  ASSERT_EQ(parse_arguments(lister, args, 1).exit_code, 0);
  EXPECT_EQ(lister.exclusion_table,
            (std::vector<std::string>{".bak", ".tex", "", "", ".b?k", "", ".y", ".o"}));
  // "]" with an empty rest takes the next argument whole, even "-x"; so does "[".
  EXPECT_EQ(lister.batch_prefix, "!not-an-exclusion");
  // Having been used up as the suffix, "-x" must not act as an option as well, which the next
  // check confirms.
  EXPECT_EQ(lister.batch_suffix, "-x");
  EXPECT_FALSE(lister.opt(OPT_EXEC_ONLY));
  EXPECT_TRUE(lister.spec_table.empty());

  Lister last = make_lister(default_settings());
  // The lone "[" at the end replaces the earlier prefix "rem " and does not leave it in place.
  ASSERT_EQ(parse_arguments(last, {"tarn", "[rem ", "["}, 1).exit_code, 0);
  EXPECT_EQ(last.batch_prefix, "");  // nothing follows: empty
}

class CommandLineSpecs : public testing::Test {
 protected:
  // The test directory is both the root of drive C: and the current directory, so a bare name such
  // as "*.c" resolves to c:\*.c.
  void SetUp() override {
    dos::init_drives({{'C', std::string(testing::TempDir()), ""}}, std::string(testing::TempDir()));
  }
  void TearDown() override { dos::init_drives(); }
};

TEST_F(CommandLineSpecs, SpecificationsInOrderAndTheFirstBadDriveStops) {
  Lister lister = make_lister(default_settings());
  const std::vector<std::string> args = {"ignored-zero", "*.c", "", "   ", "-2", "q:*.*", "-6"};
  const ParseResult result = parse_arguments(lister, args, 1);
  // The failure is reported with the offending text, while the options and specifications parsed
  // before it remain in the lister.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.bad_path, "q:*.*");
  ASSERT_EQ(lister.spec_table.size(), 3u);
  EXPECT_EQ(lister.spec_table[0].path, "c:\\*.c");
  // The star is still there: parsing splits the specification but does not widen it to question
  // marks.
  EXPECT_EQ(lister.spec_table[0].name, "*");
  EXPECT_EQ(lister.spec_table[0].ext, ".c");
  // An empty or blank argument is the current directory.
  EXPECT_EQ(lister.spec_table[1].path, "c:\\????????.???");
  EXPECT_EQ(lister.spec_table[2].path, "c:\\????????.???");
  EXPECT_EQ(lister.options & OPT_COLUMNS_MASK, OPT_COLUMNS_2);  // -6 never parsed
}

TEST_F(CommandLineSpecs, VariableSpecificationComesFirst) {
  // A lookup supplied by the test keeps the result independent of the real environment.
  const EnvLookup lookup = [](const std::string& name) -> std::optional<std::string> {
    if (name == "TARN") return "*.H";
    return std::nullopt;
  };
  const PreparedArguments prepared = prepare_arguments({"/bin/tarn", "*.c"}, lookup);
  Lister lister = make_lister(default_settings());
  // The variable's value stands in argument zero and parsing starts there, so its specification
  // precedes the one from the command line. It has been lower-cased like the others, from "*.H" to
  // "*.h".
  ASSERT_EQ(parse_arguments(lister, prepared.args, prepared.first).exit_code, 0);
  ASSERT_EQ(lister.spec_table.size(), 2u);
  EXPECT_EQ(lister.spec_table[0].path, "c:\\*.h");
  EXPECT_EQ(lister.spec_table[1].path, "c:\\*.c");
}

std::optional<std::string> no_variables(const std::string&) {
  return std::nullopt;
}

// The name is the last path component, after "/" or "\", without its last extension, in upper case
// and cut to eight characters. Only one extension goes, so "tarn.old.exe" gives TARN.OLD.
TEST(PrepareArguments, VariableNamedAfterTheProgramFile) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"tarn", "TARN"},
      {"/usr/local/bin/tarn", "TARN"},
      {"./dirx", "DIRX"},
      {"C:\\BIN\\TARN.EXE", "TARN"},
      {"../t/verylongname", "VERYLONG"},
      {"tarn.old.exe", "TARN.OLD"},
  };
  for (const auto& c : cases) EXPECT_EQ(environment_variable_name(c.path), c.name) << c.path;
}

TEST(PrepareArguments, VariableTakesArgumentZeroAndAllIsLowerCased) {
  dos::init_drives();
  std::map<std::string, std::string> env = {{"DIRX", "  -P2"}, {"EMPTY", ""}};
  const EnvLookup lookup = [&env](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };

  PreparedArguments with =
      prepare_arguments({"/bin/dirx", "-P", "/Q", "Src\\*.C", "[REM "}, lookup);
  // Zero, because the value now occupies argument zero and has to be parsed too.
  EXPECT_EQ(with.first, 0u);
  EXPECT_EQ(with.args, (std::vector<std::string>{"  -p2", "-p", "/q", "src\\*.c", "[rem "}));

  PreparedArguments without = prepare_arguments({"/bin/TARN", "-P"}, no_variables);
  EXPECT_EQ(without.first, 1u);
  EXPECT_EQ(without.args[1], "-p");

  PreparedArguments empty = prepare_arguments({"/bin/empty", "x"}, lookup);
  EXPECT_EQ(empty.first, 1u);  // an empty value is no variable

  // The variable's leading blanks go, and the command line toggles back.
  Lister lister = make_lister(default_settings());
  // Pause is on by default; "-p2" from the variable turns it off and selects two columns, then
  // "-p" from the command line turns it on again. "/q" sets the ordering by extension.
  ASSERT_EQ(parse_arguments(lister, with.args, with.first).exit_code, 0);
  EXPECT_EQ(lister.options & OPT_COLUMNS_MASK, OPT_COLUMNS_2);
  EXPECT_TRUE(lister.opt(OPT_PAUSE));
  EXPECT_TRUE(lister.opt2(OPT2_BY_EXT));

  // Without the variable, argument zero is never parsed as a file spec.
  Lister plain = make_lister(default_settings());
  ASSERT_EQ(parse_arguments(plain, without.args, without.first).exit_code, 0);
  EXPECT_TRUE(plain.spec_table.empty());
  EXPECT_FALSE(plain.opt(OPT_PAUSE));
}

TEST(Banner, PlainLine) {
  EXPECT_EQ(plain_banner(),
            "\n                            "
            " TARN.EXE - Version 1.67 "
            " \n");
  // The newline, the 28 blanks and the title's own leading blank put the T at index 30.
  EXPECT_EQ(plain_banner().find('T'), 1u + 28u + 1u);
}

}  // namespace
}  // namespace tarn
