// The host's environment block, read in UTF-8.
#pragma once

#include <optional>
#include <string>

namespace dos {

// The value of the variable `name` (a valid name: not empty, no "=" or NUL);
// nullopt when it is not set.
std::optional<std::string> host_environment(const std::string& name);

}  // namespace dos
