// Host paths as the drive table needs them: their syntax, the working
// directory, and the host's own drives. POSIX paths are "/a/b"; Windows paths
// are "C:\a\b". A drive's root is kept without its last separator: "" for the
// POSIX root "/", "C:" for "C:\".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drives.h"

namespace dos {

// An absolute host path in the form drive roots are kept in (separators
// single, none at the end); nullopt for a path that is not absolute.
std::optional<std::string> normalise_host_root(std::string_view path);

// The components of a host path, empty ones left out.
std::vector<std::string> split_host_path(std::string_view path);

// A drive root and components below it as one host path ("/" or "C:\" for a
// root alone).
std::string join_host_path(const std::string& root, const std::vector<std::string>& components);

// True when the host directory `root` holds the absolute host path `path`
// (itself included).
bool root_holds(const std::string& root, std::string_view path);

// The root with its links resolved, or the root itself when it cannot be.
std::string canonical_root(const std::string& root);

// The working directory; nullopt when it no longer exists. The empty text
// when it exists but cannot be named.
std::optional<std::string> host_working_directory();

// One component in the host directory `dir`: the exact name first, else the
// first entry that equals it ignoring case, as the host spells it. nullopt
// when none does.
std::optional<std::string> lookup_component(const std::string& dir, const std::string& name);

// Makes the host directory the process's working directory.
bool change_host_directory(const std::string& host);

// The drives the host has before DOSDRIVES is read: C: for the root on POSIX,
// the system's drives on Windows.
std::vector<DriveMapping> host_drives();

}  // namespace dos
