/*
 * Looks a variable up with getenv, keeping an unset one apart from an empty one.
 */
#include <cstdlib>

#include "dos/host_environment.h"

namespace dos {

std::optional<std::string> host_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace dos
