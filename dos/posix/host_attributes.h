// The POSIX backend's attribute rules: the byte the host's own facts give an
// entry, and how the stored user.DOSATTRIB is read.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

namespace dos {

// The byte the host's own facts give an entry named `name`: 0x10 directory,
// 0x01 read-only when the owner lacks write permission, 0x02 hidden for a name
// beginning with "." (not "." or ".."), 0x04 system for what is neither a
// regular file nor a directory, 0x20 archive for a regular file. `st` comes
// from stat, so a symbolic link counts as its target; lstat's answer for a
// link whose target cannot be reached counts as a regular file.
uint8_t attributes_from_stat(const struct stat& st, std::string_view name);

// How user.DOSATTRIB is read relative to a directory: by getxattrat where the
// kernel has it, else through the directory's /proc/self/fd entry. Tests set
// kThroughProc to run the second way on any kernel.
enum class XattrRead : uint8_t { kAutomatic, kThroughProc };
void set_xattr_read(XattrRead how);

}  // namespace dos
