/*
 * Checks the settings block: its default values, how it is found inside a program image, and how
 * it is read, changed, written back and carried to another image. The tests build small images
 * with a block between other bytes. find_block_body searches for the marker and returns the offset
 * of the body, which read_block, write_block and carry_settings then need to reach the fields.
 * Comparing the surrounding bytes afterwards shows that nothing outside the block was touched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/block.h"
#include "settings/defaults.h"
#include "settings/locate.h"

namespace {

using settings::SettingsBlock;

// default_settings() leaves the marker bytes zero, so the marker is added here; without it
// find_block_body could not find a block copied from kDefaults.
constexpr SettingsBlock kDefaults = settings::with_marker(settings::default_settings());

std::string entry_text(const settings::ExtColorEntry& entry) {
  return std::string(entry.text);
}

// An image with some bytes, a block, and more bytes.
std::vector<uint8_t> image_with_block(const std::string& before, const SettingsBlock& block) {
  // Sized once and copied into: growing the vector draws a false
  // array-bounds warning from the optimiser.
  const std::string tail = "tail";
  std::vector<uint8_t> image(before.size() + sizeof block + tail.size());
  std::memcpy(image.data(), before.data(), before.size());
  // The block starts right after the leading bytes, at whatever offset that gives; copying bytes
  // needs no alignment there.
  std::memcpy(image.data() + before.size(), &block, sizeof block);
  std::memcpy(image.data() + before.size() + sizeof block, tail.data(), tail.size());
  return image;
}

TEST(SettingsDefaults, ColoursOptionsAndExtensionList) {
  EXPECT_EQ(std::string(kDefaults.marker, 5), "xyzzy");
  EXPECT_EQ(kDefaults.nul, 0);
  constexpr SettingsBlock kBare = settings::default_settings();
  // The length is given on both sides because a string built from the pointer alone would end at
  // the first zero byte and be empty.
  EXPECT_EQ(std::string(kBare.marker, 5), std::string(5, '\0'));
  const uint8_t colours[] = {kDefaults.logo_color,     kDefaults.normal_color,
                             kDefaults.emphasis_color, kDefaults.frame_color,
                             kDefaults.attr_color,     kDefaults.size_color,
                             kDefaults.date_color,     kDefaults.time_color,
                             kDefaults.dir_color,      kDefaults.default_file_color};
  // Same order as the fields gathered above; a colour added to one list needs its partner in the
  // other.
  const uint8_t expected[] = {0x13, 0x02, 0x0A, 0x01, 0x01, 0x05, 0x0C, 0x04, 0x09, 0x06};
  EXPECT_EQ(0, std::memcmp(colours, expected, sizeof expected));
  EXPECT_EQ(kDefaults.options(), 0x0C58);
  EXPECT_EQ(kDefaults.options2(), 0x0010);
  EXPECT_EQ(kDefaults.list_options[0], 0x58);  // little-endian in the block
  EXPECT_EQ(kDefaults.list_options[1], 0x0C);

  EXPECT_EQ(settings::extension_count(kDefaults), 22);
  EXPECT_EQ(entry_text(kDefaults.ext_table[0]), ".BAT");
  EXPECT_EQ(entry_text(kDefaults.ext_table[10]), ".C  ");
  EXPECT_EQ(kDefaults.ext_table[11].color, 0x0D);
  EXPECT_EQ(entry_text(kDefaults.ext_table[18]), ".ME ");
  EXPECT_EQ(entry_text(kDefaults.ext_table[21]), ".INC");
  // The count of 22 comes from this entry: counting stops at the end marker in slot 22, although
  // slots 23 to 59 still hold texts.
  EXPECT_TRUE(settings::is_end_marker(kDefaults.ext_table[22]));
  EXPECT_EQ(entry_text(kDefaults.ext_table[23]), ".   ");
  EXPECT_EQ(entry_text(kDefaults.ext_table[59]), ".DIR");
}

TEST(SettingsDefaults, TreeColoursByLevel) {
  // The colours repeat after ten levels: levels 10, 11 and 12 give 0x03, 0x04 and 0x05 again, as
  // levels 0, 1 and 2 do. The array needs an entry for each level below TREE_LEVELS.
  const uint8_t expected[] = {0x03, 0x04, 0x05, 0x06, 0x07, 0x09, 0x0A,
                              0x0B, 0x0C, 0x0D, 0x03, 0x04, 0x05};
  for (int level = 0; level < settings::TREE_LEVELS; ++level) {
    EXPECT_EQ(settings::tree_color(kDefaults, level), expected[level]) << "level " << level;
  }
}

TEST(SettingsDefaults, EmptyExtensionListWhenFirstEntryIsEndMarker) {
  SettingsBlock block = kDefaults;
  block.ext_table[0] = block.ext_table[22];
  EXPECT_EQ(settings::extension_count(block), 0);
}

TEST(SettingsLocate, FirstMarkerWinsEvenAfterAnExtraX) {
  SettingsBlock block = kDefaults;
  block.logo_color = 0x4E;
  // "xxyzzy": the marker starts at the second x.
  auto image = image_with_block("MZ header x", block);
  auto body = settings::find_block_body(image);
  ASSERT_TRUE(body.has_value());
  // The leading text is 11 bytes long, its own x included, so the block starts at 11. A search
  // that had matched the first x must take the second as a new start instead of skipping it.
  EXPECT_EQ(*body, 11u + settings::kBodyStart);
  EXPECT_EQ(image[*body + settings::kBodyLogoColor], 0x4E);

  // A second block later in the image is not the one found.
  SettingsBlock other = kDefaults;
  other.logo_color = 0x11;
  // Resized and copied into: inserting the bytes draws a false array-bounds
  // warning from the optimiser.
  const std::size_t at = image.size();
  image.resize(at + sizeof other);
  std::memcpy(image.data() + at, &other, sizeof other);
  // The body is an offset, not a pointer, so it stays valid after the resize and can be compared
  // directly.
  EXPECT_EQ(settings::find_block_body(image), body);
}

TEST(SettingsLocate, RefusesImagesWithoutMarkerOrBody) {
  // Two near misses, the second running into the end of the image, where the search must not read
  // on.
  const std::string no_marker = "xyzz y xyzz";
  EXPECT_FALSE(settings::find_block_body(
      std::span(reinterpret_cast<const uint8_t*>(no_marker.data()), no_marker.size())));
  auto image = image_with_block("", kDefaults);
  // The marker is still there, but the image ends one byte before a whole block, so the search
  // must refuse it.
  image.resize(settings::kBlockSize - 1);
  EXPECT_FALSE(settings::find_block_body(image));
}

TEST(SettingsLocate, ReadWriteRoundTripKeepsOtherBytes) {
  auto image = image_with_block("head", kDefaults);
  const auto original = image;
  auto body = settings::find_block_body(image);
  ASSERT_TRUE(body);

  SettingsBlock block = settings::read_block(image, *body);
  // Compares the whole structure, so read_block has to supply the marker as well as the body, and
  // zeros after each text.
  EXPECT_EQ(0, std::memcmp(&block, &kDefaults, sizeof block));
  settings::write_block(image, *body, block);
  EXPECT_EQ(image, original);  // unchanged after a save without edits

  // Words with bit 7 set in a byte read back with no other bit changed.
  block.set_options(static_cast<uint16_t>(0x0C58 | settings::OPT_INFO));
  // The low byte is 0x80; if it were widened as a signed value, the word would read back as
  // 0xFF80.
  block.set_options2(0x0080);
  settings::write_block(image, *body, block);
  EXPECT_EQ(image[*body + settings::kBodyListOptions + 1], 0x8C);
  SettingsBlock again = settings::read_block(image, *body);
  EXPECT_EQ(again.options(), 0x8C58);
  EXPECT_EQ(again.options2(), 0x0080);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), 4), "head");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[image.size() - 4]), 4), "tail");
}

TEST(SettingsLocate, TextsAreStringsAndTheTransferStopsBeforeTheSecondOptionWord) {
  SettingsBlock stale = kDefaults;
  std::memcpy(stale.ext_table[0].text, ".C\0ZZ", 5);  // bytes after the NUL
  auto image = image_with_block("head", stale);
  const size_t body = *settings::find_block_body(image);

  // Read: the text up to its NUL, zeros after; written back, the stale bytes stay.
  SettingsBlock block = settings::read_block(image, body);
  EXPECT_EQ(std::string(block.ext_table[0].text, 5), std::string(".C\0\0\0", 5));
  EXPECT_TRUE(settings::same_settings(block, settings::read_block(image, body)));
  std::memcpy(block.ext_table[0].text, ".H\0", 3);
  EXPECT_FALSE(settings::same_settings(block, settings::read_block(image, body)));
  settings::write_block(image, body, block);
  // The write ends with the text's NUL: ".H" and its NUL replace the first three bytes, and "ZZ"
  // stays although the block in memory holds zeros there.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[body + 11]), 5),
            std::string(".H\0ZZ", 5));

  // The transfer: every body byte before ListOptions2, nothing else.
  SettingsBlock other = kDefaults;
  other.logo_color = 0x4E;
  other.set_options(0x1234);
  // Differs from the target's 0x0010, so a transfer that went too far would show.
  other.set_options2(0xBEEF);
  const auto from = image_with_block("x", other);
  // Each image needs its own offset: the source block starts after one byte, the target block
  // after four.
  settings::carry_settings(from, *settings::find_block_body(from), image, body);
  const SettingsBlock carried = settings::read_block(image, body);
  EXPECT_EQ(carried.logo_color, 0x4E);
  EXPECT_EQ(carried.options(), 0x1234);
  EXPECT_EQ(carried.options2(), kDefaults.options2());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), 4), "head");
}

}  // namespace
