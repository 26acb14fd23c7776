#include "settings/locate.h"

#include <algorithm>
#include <cstring>

namespace settings {

namespace {

// Built at run time from its letters: a contiguous copy of the marker in this
// file's constant data could come before the lister's own block in an image
// that links this code, and would then be found first.
void marker_bytes(uint8_t* out) {
  const char letters[] = {'x', 'y', 'z'};
  out[0] = static_cast<uint8_t>(letters[0]);
  out[1] = static_cast<uint8_t>(letters[1]);
  out[2] = static_cast<uint8_t>(letters[2]);
  out[3] = static_cast<uint8_t>(letters[2]);
  out[4] = static_cast<uint8_t>(letters[1]);
}

}  // namespace

std::optional<std::size_t> find_block_body(std::span<const uint8_t> image) {
  uint8_t marker[kMarkerSize];
  marker_bytes(marker);
  const auto hit = std::search(image.begin(), image.end(), std::begin(marker), std::end(marker));
  if (hit == image.end()) return std::nullopt;
  const std::size_t body = static_cast<std::size_t>(hit - image.begin()) + kBodyStart;
  if (body + kBodySize > image.size()) return std::nullopt;
  return body;
}

SettingsBlock read_block(std::span<const uint8_t> image, std::size_t body) {
  SettingsBlock block{};
  uint8_t marker[kMarkerSize];
  marker_bytes(marker);
  std::memcpy(block.marker, marker, kMarkerSize);
  block.nul = 0;
  std::memcpy(reinterpret_cast<uint8_t*>(&block) + kBodyStart, image.data() + body, kBodySize);
  return block;
}

void write_block(std::span<uint8_t> image, std::size_t body, const SettingsBlock& block) {
  std::memcpy(image.data() + body, reinterpret_cast<const uint8_t*>(&block) + kBodyStart,
              kBodySize);
}

}  // namespace settings
