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
      // Letters beyond ASCII count as one character each.
      {"r\xC3\xA9sum\xC3\xA9s-long.\xC3\xA9", "r\xC3\xA9sum\xC3\xA9s-", ".\xC3\xA9  "},
  };
  for (const auto& c : cases) {
    FileEntry e;
    split_found_name(c.found, e);
    EXPECT_EQ(e.name, c.name) << c.found;
    EXPECT_EQ(e.ext, c.ext) << c.found;
  }
}

}  // namespace
}  // namespace tarn
