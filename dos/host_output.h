// Writing to the standard streams and naming error numbers, as the host does.
#pragma once

#include <string>
#include <string_view>

namespace dos {

enum class StandardStream { kOutput, kError };

// Writes the whole text, unchanged (no line ends added). False, with errno,
// when the stream refuses it.
bool write_stream(StandardStream stream, std::string_view text);

// The host's text for an error number (not 0).
std::string host_error_text(int error_number);

}  // namespace dos
