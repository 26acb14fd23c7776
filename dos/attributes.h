// DOS attribute bytes of host files, and setting them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/host_dir.h"

namespace dos {

// The attribute bits of a user.DOSATTRIB value in its "0x%x" text form;
// nullopt for any other form (such as the binary one some servers write).
std::optional<uint8_t> parse_dosattrib(std::string_view value);

// The attribute byte of the file or directory a DOS path names; nullopt when
// it does not exist.
std::optional<uint8_t> get_attributes(std::string_view dos_path);

// Sets the attributes of what a DOS path names. On POSIX read-only takes the
// owner's write permission away and its absence gives it back (so 0 makes a
// file writable again); hidden, system and archive are stored in
// user.DOSATTRIB. On Windows the four bits are the file system's own.
// The directory and label bits cannot be set and are ignored. False, with
// errno telling why, when the path does not exist, the permission cannot be
// changed, or hidden, system and archive bits other than the host's own
// cannot be stored on this file system.
bool set_attributes(std::string_view dos_path, uint8_t attr);

// The same for the entry `name` of the open directory `dir` (with kWholePath,
// `name` is a whole host path); a link is followed only when `follow` says so
// (without, a link gives ELOOP). 0 or the errno. On failure the entry keeps
// the permissions it had.
int set_attributes_at(HostDir dir, const char* name, uint8_t attr, bool follow);

}  // namespace dos
