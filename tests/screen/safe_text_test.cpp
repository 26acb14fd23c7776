#include "screen/safe_text.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(SafeText, ControlCharactersAndBrokenBytesShowAsQuestionMarks) {
  struct Case {
    std::string text;
    std::string shown;
    bool control;
  };
  const Case cases[] = {
      {"plain.txt", "plain.txt", false},
      {"Åsa – ünïcode", "Åsa – ünïcode", false},
      {"evil\nrm -rf x", "evil?rm -rf x", true},
      {"z:\x1b]0;title\a", "z:?]0;title?", true},
      {"\x1b"
       "c",
       "?c", true},
      {"del\x7f", "del?", true},
      {"c1\xc2\x9b"
       "2J",
       "c1?2J", true},                   // U+009B, the one-byte CSI
      {"latin1\xe9", "latin1?", false},  // not UTF-8, but no control for a shell
      {"raw\x9b"
       "2J",
       "raw?2J", false},  // a stray byte a terminal could take as CSI
      {"cut\xe2\x94", "cut?", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminal_safe(c.text), c.shown) << c.text;
    EXPECT_EQ(has_control_chars(c.text), c.control) << c.text;
  }
}

}  // namespace
}  // namespace screen
