// The facts find-first reports of one entry, from what the Win32 calls give:
// native attributes, the size, the last write time as a local DOS date.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "dos/dir_entries.h"

namespace dos {

// The DOS byte of native attributes: read-only, hidden, system, directory and
// archive are the same bits; the rest are the host's own.
uint8_t dos_attributes(DWORD native);

// A FILETIME (100 ns since 1601, UTC) as a packed local DOS date and time.
void set_date(DirEntry& entry, const FILETIME& written);

// How many names the regular file `name` of `dir` has (its hard links), for
// sums that count each file once; 1 when the host cannot tell.
uint64_t link_count(HostDir dir, std::wstring_view name);

// Fills the type, attributes and (with `with_dates`) the date of `entry` from
// what a link named in `dir` points to; a link that points nowhere is an
// ordinary file of its own size. `own` are the link's own attributes.
void follow_link(HostDir dir, const char* name, DWORD own, bool with_dates, DirEntry& entry);

}  // namespace dos
