// Text from outside the program (file names, paths, volume labels, arguments
// echoed in messages) on its way to a terminal. A terminal obeys control
// characters, so such text could move the cursor, set the window title or
// reset the terminal: every such text passes through here first.
#pragma once

#include <string>
#include <string_view>

namespace screen {

// The text with each control character (C0, DEL, C1) and each byte that is
// not part of a UTF-8 character shown as "?"; everything else unchanged.
std::string terminal_safe(std::string_view text);

// True when the text holds a control character (C0, DEL, or C1 written as
// UTF-8): text that a command line must not carry (a line feed would start
// another command).
bool has_control_chars(std::string_view text);

}  // namespace screen
