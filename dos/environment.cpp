#include "dos/environment.h"

#include "dos/host_environment.h"

namespace dos {

std::optional<std::string> get_environment(std::string_view name) {
  // A name holding '=' or NUL names nothing.
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  return host_environment(std::string(name));
}

}  // namespace dos
