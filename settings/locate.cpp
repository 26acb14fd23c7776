#include "settings/locate.h"

#include <algorithm>
#include <cstring>

namespace settings {

namespace {

// The marker's letters, each one code above its own, stepped down at run
// time by a value the compiler cannot fold (a volatile). No copy of the
// marker may be in a program that links this code: the setup and transfer
// programs would find it in themselves, or in any program of the suite, and
// take that file for a lister.
constexpr uint8_t kMarkerRaised[kMarkerSize] = {'y', 'z', '{', '{', 'z'};
volatile uint8_t marker_step = 1;

void marker_bytes(uint8_t* out) {
  const uint8_t step = marker_step;
  for (std::size_t i = 0; i < kMarkerSize; ++i) {
    out[i] = static_cast<uint8_t>(kMarkerRaised[i] - step);
  }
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
