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
// marker, a NUL, then the body bytes.
SettingsBlock read_block(std::span<const uint8_t> image, std::size_t body);

// Writes every body field of `block` back at `body`; bytes outside the body
// are left as they are.
void write_block(std::span<uint8_t> image, std::size_t body, const SettingsBlock& block);

}  // namespace settings
