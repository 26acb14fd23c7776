// A setup run on the test screen: the default settings block in a small file
// image, the working copy loaded from it, and the screen compared with whole
// expected screens written as text.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_decoder.h"
#include "screen/kit.h"
#include "screen/pc.h"
#include "screen/testing.h"
#include "settings/defaults.h"
#include "tarnsetup/editor.h"
#include "tarnsetup/setup_state.h"

namespace tarnsetup {

// A whole screen: 25 rows of characters (UTF-8, code page 437 glyphs) and 25
// rows of attribute codes, one letter per cell (see kAttrCodes).
struct Screen {
  std::array<std::string_view, 25> chars;
  std::array<std::string_view, 25> attrs;
};

// Attribute codes of the expected screens: a hexadecimal digit is an
// attribute 0x00-0x0F; letters name the others.
inline char attr_code(uint8_t attr) {
  constexpr std::string_view kHex = "0123456789abcdef";
  if (attr < 16) return kHex[attr];
  switch (attr) {
    case 0x31:
      return 'T';  // title
    case 0x13:
      return 'M';  // menu name, logo
    case 0x61:
      return 'G';  // " FGND"
    case 0x60:
      return 'H';  // " BGND", background 6
    case 0x6E:
      return 'I';  // "  colors    "
    case 0x10:
      return 'Q';  // backgrounds 1-7
    case 0x20:
      return 'R';
    case 0x30:
      return 'S';
    case 0x40:
      return 'U';
    case 0x50:
      return 'V';
    case 0x70:
      return 'W';
    case 0x8C:
      return 'X';  // blinking light red
    default:
      return '?';
  }
}

inline std::string screen_attr_row(int row) {
  std::string out;
  for (uint8_t a : screen::video().row_attrs(row)) out += attr_code(a);
  return out;
}

// Compares every cell, reporting each row that differs.
inline void expect_screen(const Screen& expected, std::string_view what) {
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(screen::video().row_text(r), expected.chars[r])
        << what << ", characters of row " << r;
    EXPECT_EQ(screen_attr_row(r), expected.attrs[r]) << what << ", attributes of row " << r;
  }
}

// The lister's file as the setup program reads it: some bytes, the block
// (marker, NUL, body), some more bytes.
inline std::vector<uint8_t> image_with(const settings::SettingsBlock& body_source) {
  settings::SettingsBlock block = body_source;
  const char marker[] = {'x', 'y', 'z', 'z', 'y'};
  for (int i = 0; i < 5; ++i) block.marker[i] = marker[i];
  block.nul = 0;
  // Sized once and copied into: growing the vector by insertion draws a
  // false array-bounds warning from the optimiser.
  std::vector<uint8_t> image(64 + sizeof block + 32, 0xEE);
  std::memcpy(image.data() + 64, &block, sizeof block);
  return image;
}

class EditorTest : public testing::Test {
 protected:
  void SetUp() override {
    screen::reset_for_tests();
    screen::scr_video_init();
    use_block(settings::default_settings());
  }
  void use_block(const settings::SettingsBlock& block) {
    setup_.image = image_with(block);
    setup_.body = 64 + settings::kBodyStart;
    load_settings(setup_);
    count_extensions(setup_);
  }
  static void push_keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) screen::push_key_for_tests(k);
  }
  static void type(std::string_view text) {
    for (char ch : text) screen::push_key_for_tests(static_cast<uint8_t>(ch));
  }

  tarnsetup::Setup setup_;
};

}  // namespace tarnsetup
