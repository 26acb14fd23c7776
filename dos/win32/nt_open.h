// Opening an entry relative to an open directory's handle, as the native
// call allows (NtCreateFile with RootDirectory): no path is built, so no path
// length limits it and nothing swapped in above the directory is followed.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "dos/host_dir.h"

namespace dos {

enum class Follow { kNo, kYes };

// Opens `name` in `dir` (with kWholePath, `name` is a whole host path) for
// `access` with the native create options `options` (FILE_DIRECTORY_FILE,
// FILE_NON_DIRECTORY_FILE); a link is opened itself unless `follow` says
// otherwise. "" in a directory opens the directory again. Null with the errno
// in `error` on failure.
HANDLE open_relative(HostDir dir, std::string_view name, ACCESS_MASK access, ULONG options,
                     Follow follow, int& error);

// True when the open entry is a link (a name-surrogate reparse point: a
// symbolic link or a junction), whose own facts are not its target's.
bool is_link_handle(HANDLE handle);

// The whole path of an open entry, without the long-path prefix; empty when
// the host cannot tell it.
std::string path_of_handle(HANDLE handle);

}  // namespace dos
