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

// The length of an entry's text with its NUL, at most the five bytes of the
// field: a text without a NUL is taken whole.
std::size_t text_span(const char* text) {
  const void* nul = std::memchr(text, 0, sizeof(ExtColorEntry::text));
  return nul == nullptr ? sizeof(ExtColorEntry::text)
                        : static_cast<std::size_t>(static_cast<const char*>(nul) - text) + 1;
}

}  // namespace

std::optional<std::size_t> find_block_body(std::span<const uint8_t> image) {
  uint8_t marker[kMarkerSize];
  marker_bytes(marker);
  // The marker's first byte by memchr, then the rest: an executable is
  // megabytes, and this is the whole cost of reading one.
  if (image.size() < kMarkerSize) return std::nullopt;
  const uint8_t* const begin = image.data();
  const uint8_t* const end = begin + image.size();
  const uint8_t* at = begin;
  for (;;) {
    const auto* hit =
        static_cast<const uint8_t*>(std::memchr(at, marker[0], static_cast<std::size_t>(end - at)));
    if (hit == nullptr || static_cast<std::size_t>(end - hit) < kMarkerSize) return std::nullopt;
    if (std::memcmp(hit, marker, kMarkerSize) == 0) {
      at = hit;
      break;
    }
    at = hit + 1;
  }
  const std::size_t body = static_cast<std::size_t>(at - begin) + kBodyStart;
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
  for (ExtColorEntry& entry : block.ext_table) {
    const std::size_t used = text_span(entry.text);
    std::memset(entry.text + used, 0, sizeof entry.text - used);
  }
  return block;
}

void write_block(std::span<uint8_t> image, std::size_t body, const SettingsBlock& block) {
  const auto* fields = reinterpret_cast<const uint8_t*>(&block) + kBodyStart;
  std::memcpy(image.data() + body, fields, kBodyExtTable);
  uint8_t* at = image.data() + body + kBodyExtTable;
  for (const ExtColorEntry& entry : block.ext_table) {
    at[0] = entry.color;
    std::memcpy(at + 1, entry.text, text_span(entry.text));
    at += sizeof(ExtColorEntry);
  }
  std::memcpy(image.data() + body + kBodyListOptions, block.list_options, 2);
  std::memcpy(image.data() + body + kBodyListOptions2, block.list_options2, 2);
}

bool same_settings(const SettingsBlock& a, const SettingsBlock& b) {
  const auto* a_fields = reinterpret_cast<const uint8_t*>(&a) + kBodyStart;
  const auto* b_fields = reinterpret_cast<const uint8_t*>(&b) + kBodyStart;
  if (std::memcmp(a_fields, b_fields, kBodyExtTable) != 0) return false;
  for (int i = 0; i < EXT_TABLE_SIZE; ++i) {
    const ExtColorEntry& x = a.ext_table[i];
    const ExtColorEntry& y = b.ext_table[i];
    if (x.color != y.color || std::strncmp(x.text, y.text, sizeof x.text) != 0) return false;
  }
  return a.options() == b.options() && a.options2() == b.options2();
}

void carry_settings(std::span<const uint8_t> from, std::size_t from_body, std::span<uint8_t> to,
                    std::size_t to_body) {
  std::memcpy(to.data() + to_body, from.data() + from_body, TRANSFER_SIZE);
}

}  // namespace settings
