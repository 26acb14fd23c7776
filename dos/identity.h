// Which file a host path is, for walks that must not visit a directory twice
// or leave the file system they started on.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace dos {

// (device, inode) on POSIX; (volume serial, file index) on Windows.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};

// The identity of what `host_path` names, a symbolic link followed;
// nullopt when it does not exist.
std::optional<FileId> file_id(const std::string& host_path);

// True when both host paths exist and lie on one file system.
bool same_file_system(const std::string& first_host_path, const std::string& second_host_path);

}  // namespace dos
