/*
 * Moves colours, extension entries and option words between the file image and a working copy. The
 * change test and the store both lay the working copy over the block read from the image, so they
 * judge and write the same edited block.
 */
#include "tarnsetup/setup_settings.h"

#include <algorithm>
#include <cstring>

#include "settings/locate.h"

namespace tarnsetup {

namespace {

// The block of `image` with the working copy's values in its fields.
settings::SettingsBlock edited_block(const SetupSettings& work, std::span<const uint8_t> image,
                                     std::size_t body) {
  // Starting from the image's own block keeps the fields that the working copy does not hold.
  settings::SettingsBlock block = settings::read_block(image, body);
  for (int i = 0; i < kColourCount; ++i) block.*kColourFields[i] = work.colours[i];
  std::copy(work.ext_table.begin(), work.ext_table.end(), std::begin(block.ext_table));
  block.set_options(work.list_options);
  block.set_options2(work.list_options2);
  return block;
}

}  // namespace

SetupSettings load_settings(std::span<const uint8_t> image, std::size_t body) {
  const settings::SettingsBlock block = settings::read_block(image, body);
  SetupSettings work;
  for (int i = 0; i < kColourCount; ++i) work.colours[i] = block.*kColourFields[i];
  std::copy(std::begin(block.ext_table), std::end(block.ext_table), work.ext_table.begin());
  work.list_options = block.options();
  work.list_options2 = block.options2();
  return work;
}

ExtensionCount count_extensions(const SetupSettings& work) {
  ExtensionCount count;
  // This stands when no marker is found: every entry is then in use.
  count.last_ext = settings::EXT_TABLE_SIZE - 1;
  for (int i = 0; i < settings::EXT_TABLE_SIZE; ++i) {
    if (std::strncmp(work.ext_table[i].text, settings::EXT_END_MARKER,
                     sizeof(settings::ExtColorEntry::text)) == 0) {
      // A marker in entry 0 gives -1, an empty list.
      count.last_ext = i - 1;
      break;
    }
  }
  // Adding 6 rounds the division up: 8 extensions give 14 / 7 - 1 = row 1, and none give 6 / 7 - 1
  // = -1.
  count.last_ext_row = (count.last_ext + 1 + 6) / 7 - 1;
  return count;
}

bool settings_changed(const SetupSettings& work, std::span<const uint8_t> image, std::size_t body) {
  return !settings::same_settings(edited_block(work, image, body),
                                  settings::read_block(image, body));
}

void store_settings(const SetupSettings& work, std::span<uint8_t> image, std::size_t body) {
  settings::write_block(image, body, edited_block(work, image, body));
}

}  // namespace tarnsetup
