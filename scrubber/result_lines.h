// The result lines of the list window: one per chosen file, in black on cyan,
// scrolling the window once it is full. Texts are code page 437 and always
// fit one row of the window.
#pragma once

#include <string>
#include <string_view>

#include "scrubber/scrubber_state.h"

namespace scrubber {

// " NAME.EXT     deleted": the name padded to 12 characters.
std::string deleted_line(std::string_view shown_name);
// " NAME.EXT Read Only - Not Deleted".
std::string read_only_line(std::string_view shown_name);
// " NAME.EXT Not Deleted - reason", for a deletion or attribute change the
// host refused with `error` (an errno).
std::string failed_line(std::string_view shown_name, int error);
// The short reason for an errno, for a result or status line.
std::string short_reason(int error);

// Writes the line on the next row of the list window (the last row once the
// window is full, scrolling it) and moves that row on.
void write_result_line(Scrubber& state, std::string_view line);

}  // namespace scrubber
