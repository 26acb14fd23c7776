#include "tarnsetup/setup_settings.h"

#include <cstring>

namespace tarnsetup {

namespace {

constexpr std::size_t kTextBytes = sizeof(settings::ExtColorEntry::text);

std::size_t entry_offset(std::size_t body, int index) {
  return body + settings::kBodyExtTable + 6 * static_cast<std::size_t>(index);
}

// The text's length with its NUL, at most the five bytes of the field: a text
// without a NUL is taken whole.
std::size_t text_span(const uint8_t* text) {
  const void* nul = std::memchr(text, 0, kTextBytes);
  return nul == nullptr ? kTextBytes
                        : static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - text) + 1;
}

uint16_t read_le16(std::span<const uint8_t> image, std::size_t at) {
  return static_cast<uint16_t>(image[at] | (image[at + 1] << 8));
}

}  // namespace

SetupSettings load_settings(std::span<const uint8_t> image, std::size_t body) {
  SetupSettings work;
  for (int i = 0; i < kColourCount; ++i) work.colours[i] = image[body + kColourBodyOffsets[i]];
  for (int i = 0; i < settings::EXT_TABLE_SIZE; ++i) {
    const std::size_t at = entry_offset(body, i);
    settings::ExtColorEntry& entry = work.ext_table[i];
    entry.color = image[at];
    std::memset(entry.text, 0, kTextBytes);
    std::memcpy(entry.text, &image[at + 1], text_span(&image[at + 1]));
  }
  work.list_options = read_le16(image, body + settings::kBodyListOptions);
  work.list_options2 = read_le16(image, body + settings::kBodyListOptions2);
  return work;
}

ExtensionCount count_extensions(const SetupSettings& work) {
  ExtensionCount count;
  count.last_ext = settings::EXT_TABLE_SIZE - 1;
  for (int i = 0; i < settings::EXT_TABLE_SIZE; ++i) {
    if (std::strncmp(work.ext_table[i].text, settings::EXT_END_MARKER, kTextBytes) == 0) {
      count.last_ext = i - 1;
      break;
    }
  }
  count.last_ext_row = (count.last_ext + 1 + 6) / 7 - 1;
  return count;
}

bool settings_changed(const SetupSettings& work, std::span<const uint8_t> image, std::size_t body) {
  const SetupSettings file = load_settings(image, body);
  if (work.colours != file.colours) return true;
  for (int i = 0; i < settings::EXT_TABLE_SIZE; ++i) {
    if (work.ext_table[i].color != file.ext_table[i].color) return true;
    if (std::strncmp(work.ext_table[i].text, file.ext_table[i].text, kTextBytes) != 0) return true;
  }
  return work.list_options != file.list_options || work.list_options2 != file.list_options2;
}

void store_settings(const SetupSettings& work, std::span<uint8_t> image, std::size_t body) {
  for (int i = 0; i < kColourCount; ++i) image[body + kColourBodyOffsets[i]] = work.colours[i];
  for (int i = 0; i < settings::EXT_TABLE_SIZE; ++i) {
    const std::size_t at = entry_offset(body, i);
    const settings::ExtColorEntry& entry = work.ext_table[i];
    image[at] = entry.color;
    const auto* text = reinterpret_cast<const uint8_t*>(entry.text);
    std::memcpy(&image[at + 1], text, text_span(text));
  }
  const std::size_t options = body + settings::kBodyListOptions;
  image[options] = static_cast<uint8_t>(work.list_options & 0xFF);
  image[options + 1] = static_cast<uint8_t>(work.list_options >> 8);
  image[options + 2] = static_cast<uint8_t>(work.list_options2 & 0xFF);
  image[options + 3] = static_cast<uint8_t>(work.list_options2 >> 8);
}

}  // namespace tarnsetup
