// The process environment, as DOS programs read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The value of the environment variable `name`; nullopt when it is not set
// (a variable set to the empty text gives "").
std::optional<std::string> get_environment(std::string_view name);

}  // namespace dos
