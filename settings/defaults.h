// The settings compiled into the lister. The defaults carry no marker: code
// that makes a working copy of them (a state struct, a test) must not leave a
// constant copy of the marker in the program, where it could come before the
// lister's real block. Only the lister's own block adds it, with_marker().
#pragma once

#include <string_view>

#include "settings/block.h"

namespace settings {

namespace detail {

consteval ExtColorEntry ext_entry(std::string_view text, uint8_t color) {
  ExtColorEntry entry{color, {' ', ' ', ' ', ' ', '\0'}};
  for (std::size_t i = 0; i < text.size() && i < 4; ++i) entry.text[i] = text[i];
  return entry;
}

}  // namespace detail

// The block with its marker, for the one definition in the lister's data.
consteval SettingsBlock with_marker(SettingsBlock block) {
  // Spelled out letter by letter so that no source text carries it as one literal.
  block.marker[0] = 'x';
  block.marker[1] = 'y';
  block.marker[2] = 'z';
  block.marker[3] = 'z';
  block.marker[4] = 'y';
  block.nul = 0;
  return block;
}

// The default settings; the marker bytes are zero.
consteval SettingsBlock default_settings() {
  SettingsBlock block{};
  block.logo_color = 0x13;
  block.normal_color = 0x02;
  block.emphasis_color = 0x0A;
  block.frame_color = 0x01;
  block.attr_color = 0x01;
  block.size_color = 0x05;
  block.date_color = 0x0C;
  block.time_color = 0x04;
  block.dir_color = 0x09;
  block.default_file_color = 0x06;

  constexpr struct {
    std::string_view text;
    uint8_t color;
  } kExtensions[] = {
      {".BAT", 0x04}, {".COM", 0x0C}, {".EXE", 0x0C}, {".ARC", 0x0E}, {".DOC", 0x02},
      {".TXT", 0x02}, {".ASM", 0x03}, {".M68", 0x03}, {".PAS", 0x03}, {".BAS", 0x03},
      {".C", 0x03},   {".H", 0x0D},   {".OBJ", 0x0D}, {".HEX", 0x0D}, {".MAP", 0x05},
      {".LST", 0x05}, {".LIB", 0x0D}, {".LNK", 0x05}, {".ME", 0x02},  {".1ST", 0x02},
      {".NOW", 0x02}, {".INC", 0x0D}, {".=+!", 0x06},
  };
  int i = 0;
  for (const auto& e : kExtensions) block.ext_table[i++] = detail::ext_entry(e.text, e.color);
  for (; i < EXT_TABLE_SIZE - TREE_LEVELS; ++i) block.ext_table[i] = detail::ext_entry(".", 0x06);

  // Entries 47 to 58 hold the tree colours of levels 12 down to 1.
  constexpr uint8_t kTreeColors[] = {0x05, 0x04, 0x03, 0x0D, 0x0C, 0x0B,
                                     0x0A, 0x09, 0x07, 0x06, 0x05, 0x04};
  for (uint8_t color : kTreeColors) block.ext_table[i++] = detail::ext_entry(".", color);
  block.ext_table[i] = detail::ext_entry(".DIR", 0x03);

  block.set_options(0x0C58);
  block.set_options2(0x0010);
  return block;
}

}  // namespace settings
