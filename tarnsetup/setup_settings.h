// The setup program's working copy of the settings block and the operations
// the menus call on it: load from the file image, count the extension list,
// test for changes, and store back into the image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/block.h"

namespace tarnsetup {

inline constexpr int kColourCount = 10;

// The ten colours in the order the heading-colours menu steps through them.
enum ColourItem : int {
  kLogoColour = 0,
  kFrameColour = 1,
  kNormalColour = 2,
  kEmphasisColour = 3,
  kDirColour = 4,
  kSizeColour = 5,
  kAttrColour = 6,
  kDateColour = 7,
  kTimeColour = 8,
  kDefaultFileColour = 9,
};

// The block's field of each colour, by menu index.
inline constexpr std::array<uint8_t settings::SettingsBlock::*, kColourCount> kColourFields = {
    &settings::SettingsBlock::logo_color,   &settings::SettingsBlock::frame_color,
    &settings::SettingsBlock::normal_color, &settings::SettingsBlock::emphasis_color,
    &settings::SettingsBlock::dir_color,    &settings::SettingsBlock::size_color,
    &settings::SettingsBlock::attr_color,   &settings::SettingsBlock::date_color,
    &settings::SettingsBlock::time_color,   &settings::SettingsBlock::default_file_color,
};

struct SetupSettings {
  std::array<uint8_t, kColourCount> colours{};  // menu order
  // Each entry's colour and its text up to and including the NUL (at most
  // five bytes); the bytes after the NUL are zero.
  std::array<settings::ExtColorEntry, settings::EXT_TABLE_SIZE> ext_table{};
  uint16_t list_options = 0;
  uint16_t list_options2 = 0;
};

// Where the extension list ends, for the 7-column grid of the extensions menu.
struct ExtensionCount {
  int last_ext = -1;      // index of the last extension; -1 for none, 59 without an end marker
  int last_ext_row = -1;  // ceil((last_ext + 1) / 7) - 1: the grid's last row
};

// The working copy read from the block body at `body` in `image`.
SetupSettings load_settings(std::span<const uint8_t> image, std::size_t body);

// The extension count of the working copy: the first entry whose text is the
// end marker ends the list.
ExtensionCount count_extensions(const SetupSettings& work);

// True when any colour, entry colour, entry text (compared as strings) or
// option byte of the working copy differs from the block in `image`.
bool settings_changed(const SetupSettings& work, std::span<const uint8_t> image, std::size_t body);

// Writes the working copy into the block at `body`: the colours, each entry's
// colour and its text up to and including the NUL, and the option words. No
// other byte of the image changes.
void store_settings(const SetupSettings& work, std::span<uint8_t> image, std::size_t body);

}  // namespace tarnsetup
