#include "dos/pattern.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(Pattern, MatchesAgainstTheEightDotThreeKey) {
  const MatchCase cases[] = {
      // every name, dot-names and several dots included
      {"*.*", "readme", true},
      {"*.*", "archive.tar.gz", true},
      {"*.*", ".profile", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"????????.???", "averyverylongname.text", true},
      {"????????.???", "a", true},
      // a pattern without a dot: names without an extension only
      {"*", "readme", true},
      {"*", "readme.txt", false},
      {"*", ".", true},
      {"*", ".profile", false},
      {"*.", "readme", true},
      {"*.", "trailing.", true},
      {"*.", "readme.txt", false},
      {"read*", "README", true},
      {"read*", "readme.txt", false},
      // the last dot splits
      {"*.c", "main.c", true},
      {"*.c", "MAIN.C", true},
      {"*.C", "main.c", true},
      {"*.c", "main.cpp", false},
      {"*.c", "main.c.orig", false},
      {"*.c", "c", false},
      {"*.c", ".", false},
      {"*.gz", "archive.tar.gz", true},
      {"*.tar", "archive.tar.gz", false},
      {"archive.*", "archive.tar.gz", false},  // its name part is "archive."
      {"*.bak", "notes.txt.bak", true},
      {"*.txt", "notes.txt.bak", false},
      // the key cuts the extension to three: long extensions match their start
      {"*.htm", "index.html", true},
      {"*.bak", "notes.bakery", true},
      {"*.c", "x.cc", false},
      // "?" takes one character or the end of the part
      {"a?", "a", true},
      {"a?", "ab", true},
      {"a?", "abc", false},
      {"*.c??", "x.c", true},
      {"*.c??", "x.cpp", true},
      {"*.c??", "x.h", false},
      {"a*b.c", "axyz.c", true},  // DOS drops what follows "*"
      // long names meet the pattern cut to eight as well
      {"averyver*.*", "averyverylongname.text", true},
      {"averyverylongXX.*", "averyverylongYY.txt", true},
      // a name without wildcards names one file, whatever its length
      {"readme.txt", "README.TXT", true},
      {"longfilename1.txt", "longfilename2.txt", false},
      {"archive.tar.gz", "Archive.Tar.GZ", true},
      {"readme", "readme.txt", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(dos::matches_pattern(c.pattern, c.name), c.matches)
        << "pattern \"" << c.pattern << "\", name \"" << c.name << "\"";
  }
}

TEST(Pattern, KeyCutsAtTheLastDot) {
  struct KeyCase {
    const char* name;
    const char* key_name;
    const char* key_ext;
  };
  const KeyCase cases[] = {
      {"README", "README", ""},
      {"main.c", "main", "c"},
      {"averyverylongname.html", "averyver", "htm"},
      {"archive.tar.gz", "archive.", "gz"},
      {".profile", "", "pro"},
      {"trailing.", "trailing", ""},
      {".", ".", ""},
      {"..", "..", ""},
  };
  for (const KeyCase& c : cases) {
    const dos::NameKey key = dos::name_key(c.name);
    EXPECT_EQ(key.name, c.key_name) << c.name;
    EXPECT_EQ(key.ext, c.key_ext) << c.name;
  }
}

}  // namespace
