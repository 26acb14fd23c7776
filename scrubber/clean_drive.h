// The walk of one drive: every directory, breadth-first from the root, and in
// each the chosen files asked about, deleted and listed.
#pragma once

#include <string_view>

#include "scrubber/scrubber_state.h"

namespace scrubber {

// Cleans the drive ("C:"). False, having touched nothing, when its root
// cannot be entered.
bool clean_drive(Scrubber& state, std::string_view drive);

}  // namespace scrubber
