// Which files the cleanup chooses, and how a host name is shown on its screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dir_entries.h"
#include "scrubber/scrubber_state.h"

namespace scrubber {

// The extension of a host name: the whole text after its last dot; "" for a
// name ending in a dot; nullopt for a name without a dot.
std::optional<std::string_view> name_extension(std::string_view name);

// True when the name's extension equals, as a whole and without regard to
// case, one of `extensions` (upper case): "OLD.BAK" and "Report.Final.bak"
// are BAK files, "notes.bakery" and "archive.bak.gz" are not.
bool has_listed_extension(std::string_view name, const std::vector<std::string>& extensions);

// The choice for a regular file, or a symbolic link to one, of `size_bytes`
// (a link's own size): a listed extension, or empty unless /Z was given.
bool is_chosen(std::string_view name, uint64_t size_bytes, const RunSettings& settings);

// The choice for a directory entry: regular files and links to them only;
// directories, devices, fifos, sockets and links to anything else are passed
// over.
bool is_candidate(const dos::DirEntry& entry, const RunSettings& settings);

// A host name as code page 437 text for the screen: UTF-8 characters that
// code page 437 holds as themselves; control characters, bytes that are not
// UTF-8 and characters code page 437 lacks as "?", so no name can drive the
// terminal or break the frame.
std::string screen_text(std::string_view host_name);

}  // namespace scrubber
