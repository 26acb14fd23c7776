// Finding the settings block in an executable image, for the setup and
// transfer programs. The lister itself never reads its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "settings/block.h"

namespace settings {

// The offset of the block's body in `image`: two bytes after the last byte of
// the first occurrence of the marker (the NUL between is not examined).
// nullopt when the image holds no marker, or too few bytes after it for a body.
std::optional<std::size_t> find_block_body(std::span<const uint8_t> image);

// The block whose body starts at `body` (a result of find_block_body): the
// marker, a NUL, then the body's fields. Each entry's text holds its bytes up
// to and including its first NUL and zeros after it (a text without a NUL is
// taken whole), so that two blocks compare as their texts compare as strings.
SettingsBlock read_block(std::span<const uint8_t> image, std::size_t body);

// Writes the body fields of `block` at `body`: the ten colours, each entry's
// colour and its text up to and including its NUL, and the two option words.
// The bytes after a text's NUL, and every byte outside the body, keep what
// the image had.
void write_block(std::span<uint8_t> image, std::size_t body, const SettingsBlock& block);

// True when the two blocks hold the same settings (texts compared as strings).
bool same_settings(const SettingsBlock& a, const SettingsBlock& b);

// Carries the settings a new release takes over (TRANSFER_SIZE bytes of the
// body) from the block at `from_body` in `from` into the block at `to_body`
// in `to`; no other byte of `to` changes.
void carry_settings(std::span<const uint8_t> from, std::size_t from_body, std::span<uint8_t> to,
                    std::size_t to_body);

}  // namespace settings
