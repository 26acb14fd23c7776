#include "tarn/whole_names.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(WholeNames, ShownOnlyWhereTheCutTo83LosesSomething) {
  const struct {
    const char* name;
    bool loses;
  } cases[] = {
      {"readme", false},
      {"Makefile", false},  // case alone is no loss
      {"a.c", false},
      {"name.", false},
      {"v1.2.3", false},
      {".git", false},  // ".git" is its own 8.3 form
      {"google-chrome.md", true},
      {"settings.json", true},
      {"archive.tar.gz", true},  // "archive." and ".gz"
      {".bashrc", true},
      {"日本語のファイル.txt", true},
  };
  for (const auto& c : cases) EXPECT_EQ(cut_loses_name(c.name), c.loses) << c.name;
}

TEST(WholeNames, CutToTheRoomWithTildeLast) {
  const struct {
    const char* text;
    size_t columns;
    const char* shown;
  } cases[] = {
      {"google-chrome.md", 16, "google-chrome.md"},  // fits exactly
      {"google-chrome.md", 15, "google-chrome.~"},
      {"google-chrome.md", 1, "~"},
      {"google-chrome.md", 0, ""},
      {"日本語.txt", 10, "日本語.txt"},
      {"日本語.txt", 9, "日本語.t~"},
      // A wide character that would straddle the last column before the "~"
      // is left out: one column short, never one too wide.
      {"日本語.txt", 6, "日本~"},
      {"日本語.txt", 5, "日本~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fit_with_tilde(c.text, c.columns), c.shown) << c.text << " in " << c.columns;
  }
  EXPECT_EQ(fit_cells_with_tilde("abcdef", 6), "abcdef");
  EXPECT_EQ(fit_cells_with_tilde("abcdef", 4), "abc~");
  EXPECT_EQ(fit_cells_with_tilde("abcdef", 0), "");
}

}  // namespace
}  // namespace tarn
