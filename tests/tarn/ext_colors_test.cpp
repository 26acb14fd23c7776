/*
 * Checks the extension colours of a settings block. Each test takes a fresh default block, alters
 * the table where it needs an edge case, and runs prepare_ext_colors before looking at the table
 * or calling lookup_ext_color, which falls back to default_file_color.
 */
#include "tarn/ext_colors.h"

#include <gtest/gtest.h>

#include <cstring>

#include "settings/defaults.h"

namespace tarn {
namespace {

TEST(ExtColors, DefaultTableColoursInAnyCase) {
  settings::SettingsBlock block = settings::default_settings();
  prepare_ext_colors(block);
  const struct {
    const char* ext;
    uint8_t color;
  } cases[] = {
      {".bat", 0x04}, {".BAT", 0x04}, {".exe", 0x0C}, {".com", 0x0C}, {".c  ", 0x03},
      {".h  ", 0x0D}, {".inc", 0x0D}, {".cpp", 0x06}, {"", 0x06},     {".dir", 0x06},
  };
  for (const auto& c : cases) EXPECT_EQ(lookup_ext_color(block, c.ext), c.color) << c.ext;
}

TEST(ExtColors, SortTouchesOnlyTheUsedPart) {
  settings::SettingsBlock block = settings::default_settings();
  prepare_ext_colors(block);
  EXPECT_STREQ(block.ext_table[0].text, ".1ST");
  EXPECT_STREQ(block.ext_table[21].text, ".TXT");
  // This text ends the used part. Entries 0 to 21 before it are sorted, while .DIR at 59 keeps its
  // place and is not found by a lookup, which is why ".dir" gets 0x06 above and not 0x03.
  EXPECT_STREQ(block.ext_table[22].text, ".=+!");
  EXPECT_STREQ(block.ext_table[59].text, ".DIR");
  EXPECT_EQ(block.ext_table[59].color, 0x03);
}

TEST(ExtColors, NoExtensionNeverTakesATableColour) {
  settings::SettingsBlock block = settings::default_settings();
  std::memset(block.ext_table[0].text, 0, sizeof block.ext_table[0].text);  // an empty text
  block.ext_table[0].color = 0x0F;
  prepare_ext_colors(block);
  EXPECT_EQ(lookup_ext_color(block, ""), block.default_file_color);
}

TEST(ExtColors, EmptyListGivesDefaultColour) {
  settings::SettingsBlock block = settings::default_settings();
  // Five bytes are the end text and its terminating null; in the first entry it leaves no
  // extensions in use.
  std::memcpy(block.ext_table[0].text, ".=+!", 5);
  prepare_ext_colors(block);
  EXPECT_EQ(lookup_ext_color(block, ".bat"), block.default_file_color);
}

}  // namespace
}  // namespace tarn
