// The working copy of the setup program against a file image holding the
// default block: loading in menu order, counting the extension list, the
// change test and storing back.
#include "tarnsetup/setup_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "settings/defaults.h"

namespace {

using tarnsetup::SetupSettings;

constexpr std::size_t kBody = 100;  // where the body lies in the test image

// An image with 94 bytes of filler, the default block (marker included) and a
// tail, as an executable holds it.
std::vector<uint8_t> default_image() {
  const settings::SettingsBlock block = settings::with_marker(settings::default_settings());
  const std::size_t at = kBody - settings::kBodyStart;
  // Sized once and copied into: growing the vector draws a false
  // array-bounds warning from the optimiser.
  std::vector<uint8_t> image(at + sizeof block + 50, 0xDD);
  std::fill_n(image.begin(), at, 0xEE);
  std::memcpy(image.data() + at, &block, sizeof block);
  return image;
}

TEST(SetupSettings, LoadsTheColoursInMenuOrderAndTheOptionWords) {
  const std::vector<uint8_t> image = default_image();
  const SetupSettings work = tarnsetup::load_settings(image, kBody);
  // logo, frame, normal, emphasis, dir, size, attr, date, time, default file
  const std::array<uint8_t, 10> expected = {0x13, 0x01, 0x02, 0x0A, 0x09,
                                            0x05, 0x01, 0x0C, 0x04, 0x06};
  EXPECT_EQ(work.colours, expected);
  EXPECT_EQ(work.list_options, 0x0C58);
  EXPECT_EQ(work.list_options2, 0x0010);
  EXPECT_STREQ(work.ext_table[0].text, ".BAT");
  EXPECT_EQ(work.ext_table[0].color, 0x04);
  EXPECT_STREQ(work.ext_table[10].text, ".C  ");
  EXPECT_STREQ(work.ext_table[59].text, ".DIR");
  EXPECT_EQ(work.ext_table[59].color, 0x03);
}

TEST(SetupSettings, CountsTheExtensionListAndItsGridRows) {
  const struct {
    int marker_at;  // -1: no end marker anywhere
    int last_ext;
    int last_ext_row;
  } cases[] = {
      {22, 21, 3},  // the defaults: 22 extensions on four rows of seven
      {0, -1, -1},  // an empty list
      {7, 6, 0},    // one full row
      {8, 7, 1},    // one more spills onto a second row
      {-1, 59, 8},  // no marker: all 60 entries count
  };
  for (const auto& c : cases) {
    SetupSettings work = tarnsetup::load_settings(default_image(), kBody);
    for (auto& entry : work.ext_table) std::memcpy(entry.text, ".   ", 5);
    if (c.marker_at >= 0) std::memcpy(work.ext_table[c.marker_at].text, ".=+!", 5);
    const tarnsetup::ExtensionCount count = tarnsetup::count_extensions(work);
    EXPECT_EQ(count.last_ext, c.last_ext) << "marker at " << c.marker_at;
    EXPECT_EQ(count.last_ext_row, c.last_ext_row) << "marker at " << c.marker_at;
  }
}

TEST(SetupSettings, ChangeTestSeesEveryFieldAndNothingElse) {
  const std::vector<uint8_t> image = default_image();
  const SetupSettings loaded = tarnsetup::load_settings(image, kBody);
  EXPECT_FALSE(tarnsetup::settings_changed(loaded, image, kBody));

  const struct {
    const char* what;
    void (*change)(SetupSettings&);
  } changes[] = {
      {"a colour", [](SetupSettings& w) { w.colours[tarnsetup::kDateColour] ^= 0x10; }},
      {"an entry colour", [](SetupSettings& w) { w.ext_table[50].color ^= 0x80; }},
      {"an entry text", [](SetupSettings& w) { w.ext_table[3].text[3] ^= 0x01; }},
      {"ListOptions high byte", [](SetupSettings& w) { w.list_options ^= 0x8000; }},
      {"ListOptions2 low byte", [](SetupSettings& w) { w.list_options2 ^= 0x0004; }},
  };
  // Each change flips bits, so doing it twice undoes it.
  for (const auto& c : changes) {
    SetupSettings work = loaded;
    c.change(work);
    EXPECT_TRUE(tarnsetup::settings_changed(work, image, kBody)) << c.what;
    c.change(work);
    EXPECT_FALSE(tarnsetup::settings_changed(work, image, kBody)) << c.what << " undone";
  }
}

TEST(SetupSettings, TextsCompareAsStrings) {
  // Bytes after an entry's NUL in the file are no part of its text.
  std::vector<uint8_t> image = default_image();
  const std::size_t entry = kBody + settings::kBodyExtTable + 6 * 30;
  image[entry + 1] = '.';
  image[entry + 2] = 'X';
  image[entry + 3] = 0;
  image[entry + 4] = 'Q';
  const SetupSettings work = tarnsetup::load_settings(image, kBody);
  EXPECT_STREQ(work.ext_table[30].text, ".X");
  EXPECT_FALSE(tarnsetup::settings_changed(work, image, kBody));
}

TEST(SetupSettings, StoringChangesOnlyTheFieldsThatDiffer) {
  const std::vector<uint8_t> original = default_image();
  std::vector<uint8_t> image = original;
  SetupSettings work = tarnsetup::load_settings(image, kBody);
  tarnsetup::store_settings(work, image, kBody);
  EXPECT_EQ(image, original) << "an unchanged copy stores the same bytes";

  work.colours[tarnsetup::kFrameColour] = 0x4E;  // frame_color: body offset 3
  std::memcpy(work.ext_table[22].text, ".ZIP", 5);
  work.list_options = 0x8C58;  // OPT_INFO: bit 7 of the high byte
  work.list_options2 = 0x0000;
  tarnsetup::store_settings(work, image, kBody);

  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < image.size(); ++i) {
    if (image[i] != original[i]) differing.push_back(i - kBody);
  }
  const std::size_t ext22 = settings::kBodyExtTable + 6 * 22;
  const std::vector<std::size_t> expected = {3, ext22 + 2, ext22 + 3, ext22 + 4, 371, 372};
  EXPECT_EQ(differing, expected);
  EXPECT_EQ(image[kBody + 370], 0x58);
  EXPECT_EQ(image[kBody + 371], 0x8C);
  EXPECT_EQ(tarnsetup::load_settings(image, kBody).list_options, 0x8C58);
}

}  // namespace
