// An open host directory, as the backend holds one: a descriptor on POSIX, a
// HANDLE on Windows. The walk, the directory reader and find-first pass it
// around; only the backend opens, checks and closes it, so the walk's logic
// (threads, queue, visit-once, orders) is the same on every host.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/identity.h"

// mingw's C runtime has no ESTALE: a directory replaced during a walk is
// reported there with the number Linux gives it.
#if defined(_WIN32) && !defined(ESTALE)
#define ESTALE 116
#endif

namespace dos {

#ifdef _WIN32
using HostDir = void*;  // a HANDLE opened for listing
// No directory: what a failed open gives.
inline HostDir const kNoDir = nullptr;
// Not a directory at all: the name handed with it is a whole host path.
inline HostDir const kWholePath = reinterpret_cast<HostDir>(static_cast<intptr_t>(-100));
#else
using HostDir = int;  // a descriptor opened with O_DIRECTORY
inline constexpr HostDir kNoDir = -1;
inline constexpr HostDir kWholePath = AT_FDCWD;  // names are paths of their own
#endif

// True for a directory the backend opened (not kNoDir, not kWholePath).
bool is_open_dir(HostDir dir);

// Opens a host directory by an absolute path of any length: a path longer
// than the host accepts in one call is opened a component at a time. The
// last component is followed when it is a link. kNoDir with errno set when it
// cannot be opened as a directory.
HostDir open_host_directory(const std::string& host_path);

// Opens the subdirectory `name` of `parent` when it is still the directory
// `expected`: never through a link (ELOOP or ENOTDIR), never another directory
// moved in (ESTALE). kNoDir with the errno in `error`.
HostDir open_child_dir(HostDir parent, const std::string& name, const FileId& expected, int& error);

// The same directory again, read from its first entry on its own. kNoDir
// with the errno in `error`.
HostDir reopen_dir(HostDir dir, int& error);

// The identity (volume and file) of an open directory; false when the host
// cannot tell it.
bool dir_identity(HostDir dir, FileId& out);

void close_dir(HostDir dir);

// How many directories a walk may hold open for subdirectories that wait to
// be read; past it, a subdirectory is reached again from the start.
size_t open_dir_budget();

// True for a bare name of one entry: no separator, not "." or "..".
bool is_entry_name(std::string_view name);

// Deletes the entry `name` of the open directory: a link is deleted itself,
// never its target; a directory is never deleted (EISDIR). 0 or the errno.
int remove_entry_at(HostDir dir, const std::string& name);

}  // namespace dos
