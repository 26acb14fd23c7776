#include "dos/environment.h"

#include <cstdlib>

namespace dos {

std::optional<std::string> get_environment(std::string_view name) {
  // getenv wants a terminated string; a name holding '=' or NUL names nothing.
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace dos
