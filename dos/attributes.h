// DOS attribute bytes of host files, and setting them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The byte the host's own facts give an entry named `name`: 0x10 directory,
// 0x01 read-only when the owner lacks write permission, 0x02 hidden for a name
// beginning with "." (not "." or ".."), 0x04 system for what is neither a
// regular file nor a directory, 0x20 archive for a regular file. `st` comes
// from stat, so a symbolic link counts as its target; lstat's answer for a
// link whose target cannot be reached counts as a regular file.
uint8_t attributes_from_stat(const struct stat& st, std::string_view name);

// The attribute bits of a user.DOSATTRIB value in its "0x%x" text form;
// nullopt for any other form (such as the binary one some servers write).
std::optional<uint8_t> parse_dosattrib(std::string_view value);

// The attribute byte of the file or directory a DOS path names; nullopt when
// it does not exist.
std::optional<uint8_t> get_attributes(std::string_view dos_path);

// Sets the attributes of what a DOS path names. Read-only takes the owner's
// write permission away and its absence gives it back (so 0 makes a file
// writable again); hidden, system and archive are stored in user.DOSATTRIB.
// The directory and label bits cannot be set and are ignored. False, with
// errno telling why, when the path does not exist, the permission cannot be
// changed, or hidden, system and archive bits other than the host's own
// cannot be stored on this file system.
bool set_attributes(std::string_view dos_path, uint8_t attr);

// The same for the entry `name` of the open directory `dir_fd`; a symbolic
// link is followed only when `follow` says so (without, a link gives ELOOP).
// 0 or the errno. On failure the entry keeps the permissions it had.
int set_attributes_at(int dir_fd, const char* name, uint8_t attr, bool follow);

}  // namespace dos
