#include "dos/identity.h"

#include <sys/stat.h>

namespace dos {

std::optional<FileId> file_id(const std::string& host_path) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool same_file_system(const std::string& first_host_path, const std::string& second_host_path) {
  const std::optional<FileId> first = file_id(first_host_path);
  const std::optional<FileId> second = file_id(second_host_path);
  return first && second && first->device == second->device;
}

}  // namespace dos
