// Plain messages of the programs that report on the standard streams: text
// on standard output, checked, and system error reports on standard error.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// Writes the whole text to standard output. False, with errno, when the
// stream refuses it (a full disk, a closed descriptor, a closed pipe).
bool write_standard_output(std::string_view text);

// The host's text for an error number; "Unknown error" for 0 (no error was
// recorded, as after a read that merely came up short).
std::string system_error_text(int error_number);

// The system error report on standard error: the message, ": ", the text for
// the error number, and a line end.
void report_system_error(std::string_view message, int error_number);

}  // namespace dos
