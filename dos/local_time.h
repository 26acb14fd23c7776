// The host's conversion of a time to the local calendar.
#pragma once

#include <ctime>

namespace dos {

// `when` in local time; false when the host cannot convert it (a year far
// outside what it holds).
bool to_local_time(std::time_t when, std::tm& out);

}  // namespace dos
