// A file's identity on POSIX: its device and inode.
#include <sys/stat.h>

#include "dos/identity.h"

namespace dos {

std::optional<FileId> file_id(const std::string& host_path) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

}  // namespace dos
