// The choice of files: a name's whole last extension against the list, or
// emptiness unless /Z; and names made safe for the screen.
#include "scrubber/choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ScrubberChoice, WholeLastExtensionWithoutRegardToCase) {
  const std::vector<std::string> list = {"BAK", "TMP", ""};
  const struct {
    const char* name;
    bool listed;
  } cases[] = {
      {"OLD.BAK", true},       {"old.bak", true},         {"Report.Final.bak", true},
      {"notes.bakery", false}, {"archive.bak.gz", false}, {"README", false},
      {"ends.in.dot.", true},  // an empty extension, listed here as ""
      {"x.tmp", true},         {"x.tm", false},           {".bak", true},
      {"BAK", false},          {"x.BaK", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scrubber::has_listed_extension(c.name, list), c.listed) << c.name;
  }
  EXPECT_FALSE(scrubber::has_listed_extension("ends.", {"BAK"}));
  EXPECT_FALSE(scrubber::has_listed_extension("README", {"   "}));
}

TEST(ScrubberChoice, EmptyFilesUnlessKeptAndListedOnesAlways) {
  scrubber::RunSettings settings;
  settings.extension_list = {"BAK"};
  const struct {
    const char* name;
    uint64_t size;
    bool keep_zero_byte;
    bool chosen;
  } cases[] = {
      {"OLD.BAK", 10, false, true},  {"OLD.TXT", 10, false, false},
      {"EMPTY.TXT", 0, false, true}, {"EMPTY.TXT", 0, true, false},
      {"EMPTY.BAK", 0, true, true},  {"README", 0, false, true},
      {"README", 0, true, false},    {"notes.bakery", 3, false, false},
  };
  for (const auto& c : cases) {
    settings.keep_zero_byte = c.keep_zero_byte;
    EXPECT_EQ(scrubber::is_chosen(c.name, c.size, settings), c.chosen)
        << c.name << " size " << c.size << " /Z " << c.keep_zero_byte;
  }
}

TEST(ScrubberChoice, ScreenTextHasNoControlsOrForeignBytes) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"plain.bak", "plain.bak"},
      {"new\nline.bak", "new?line.bak"},
      {"\x1b[2J.bak", "?[2J.bak"},
      {"caf\xe9.bak", "caf?.bak"},             // a Latin-1 byte is no UTF-8
      {"caf\xc3\xa9.bak", "caf\x82.bak"},      // UTF-8 e acute is 0x82 in code page 437
      {"tab\there\x7f.bak", "tab?here?.bak"},  // DEL too
      {"\xe2\x82\xac.bak", "?.bak"},           // the euro sign has no code page 437 form
  };
  for (const auto& c : cases) EXPECT_EQ(scrubber::screen_text(c.name), c.shown) << c.name;
}

}  // namespace
