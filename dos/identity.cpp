/*
 * Compares only the device halves of two identities, so a path with no identity makes the answer
 * false.
 */
#include "dos/identity.h"

namespace dos {

bool same_file_system(const std::string& first_host_path, const std::string& second_host_path) {
  const std::optional<FileId> first = file_id(first_host_path);
  const std::optional<FileId> second = file_id(second_host_path);
  return first && second && first->device == second->device;
}

}  // namespace dos
