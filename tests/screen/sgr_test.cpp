#include "screen/sgr.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

std::string sgr(int from, uint8_t to, RenderMode mode = RenderMode::Colour) {
  std::string out;
  append_sgr(out, from, to, mode);
  return out;
}

TEST(Sgr, ColourAttributesFromUnknownState) {
  struct Case {
    uint8_t attr;
    const char* expected;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x01, "\x1b[0;34;40m"},    // PC blue is ANSI blue
      {0x06, "\x1b[0;33;40m"},    // brown is ANSI yellow (dark)
      {0x04, "\x1b[0;31;40m"},    // red
      {0x03, "\x1b[0;36;40m"},    // cyan
      {0x0E, "\x1b[0;93;40m"},    // yellow: bright foregrounds as 90-97
      {0x08, "\x1b[0;90;40m"},    // dark grey
      {0x1F, "\x1b[0;97;44m"},    // white on blue
      {0x60, "\x1b[0;30;43m"},    // black on brown
      {0x8C, "\x1b[0;91;40;5m"},  // blinking light red
  };
  for (const Case& c : cases) EXPECT_EQ(sgr(-1, c.attr), c.expected) << int(c.attr);
}

TEST(Sgr, ColourChangesSendOnlyWhatDiffers) {
  EXPECT_EQ(sgr(0x07, 0x07), "");
  EXPECT_EQ(sgr(0x07, 0x0F), "\x1b[97m");
  EXPECT_EQ(sgr(0x07, 0x17), "\x1b[44m");
  EXPECT_EQ(sgr(0x07, 0x87), "\x1b[5m");
  EXPECT_EQ(sgr(0x87, 0x07), "\x1b[25m");
  EXPECT_EQ(sgr(0x1E, 0x4F), "\x1b[97;41m");
}

TEST(Sgr, MonochromeRendering) {
  const auto mono = RenderMode::Mono;
  EXPECT_EQ(sgr(-1, 0x07, mono), "\x1b[0m");
  EXPECT_EQ(sgr(-1, 0x0F, mono), "\x1b[0;1m");    // intensity
  EXPECT_EQ(sgr(-1, 0x01, mono), "\x1b[0;4m");    // underline
  EXPECT_EQ(sgr(-1, 0x09, mono), "\x1b[0;1;4m");  // bright underline
  EXPECT_EQ(sgr(-1, 0x70, mono), "\x1b[0;7m");    // reverse
  EXPECT_EQ(sgr(-1, 0x78, mono), "\x1b[0;7m");
  EXPECT_EQ(sgr(-1, 0x87, mono), "\x1b[0;5m");  // blink
  EXPECT_EQ(sgr(-1, 0x1E, mono), "\x1b[0;1m");  // colours are gone
  // Attributes that look the same send nothing.
  EXPECT_EQ(sgr(0x07, 0x17, mono), "");
  EXPECT_TRUE(attr_hidden(0x00, mono));
  EXPECT_TRUE(attr_hidden(0x80, mono));
  EXPECT_FALSE(attr_hidden(0x07, mono));
  EXPECT_FALSE(attr_hidden(0x00, RenderMode::Colour));
}

}  // namespace
}  // namespace screen
