#include "tarn/file_table.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(SplitFoundName, NameCutToEightExtensionPaddedToFourCharacters) {
  const struct {
    const char* found;
    const char* name;
    const char* ext;
  } cases[] = {
      {"readme", "readme", ""},
      {"a.c", "a", ".c  "},
      {"prog.ab", "prog", ".ab "},
      {"archive.tar.gz", "archive.", ".gz "},
      {"longfilename.html", "longfile", ".htm"},
      {".hidden", "", ".hid"},
      {"x.", "x", "."},
      // Letters beyond ASCII take one column each.
      {"r\xC3\xA9sum\xC3\xA9s-long.\xC3\xA9", "r\xC3\xA9sum\xC3\xA9s-", ".\xC3\xA9  "},
      // CJK characters take two columns: four fill the name; a fifth would
      // straddle column 8 and is left out, as is one that would straddle the
      // extension's fourth column.
      {"日本語文書.txt", "日本語文", ".txt"},
      {"a日本語文書", "a日本語", ""},
      {"表.日本", "表", ".日 "},
      // A combining accent takes no column and stays with its letter.
      {"cafe\xCC\x81-menu.md", "cafe\xCC\x81-men", ".md "},
  };
  for (const auto& c : cases) {
    FileEntry e;
    split_found_name(c.found, e);
    EXPECT_EQ(e.name, c.name) << c.found;
    EXPECT_EQ(e.ext, c.ext) << c.found;
  }
}

TEST(ShortName, NameAndExtensionCutAndJoined) {
  const struct {
    const char* found;
    const char* shown;
  } cases[] = {
      {"src", "src"},       {"node_modules_cache", "node_mod"},   {"settings.json", "settings.jso"},
      {"v1.2.3", "v1.2.3"}, {"日本語のディレクトリ", "日本語の"}, {"<root>", "<root>"},
  };
  for (const auto& c : cases) EXPECT_EQ(short_name(c.found), c.shown) << c.found;
}

}  // namespace
}  // namespace tarn
