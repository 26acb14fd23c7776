// The lister's two fixed texts: the usage summary (option "?") and the
// information text (option "v"), written line by line to standard output.
#pragma once

#include <span>
#include <string_view>

#include "tarn/lister.h"

namespace tarn {

std::span<const std::string_view> help_lines();         // 35 lines
std::span<const std::string_view> information_lines();  // 22 lines

// Writes each line and a line feed; with OPT_PAUSE, counts it for the pause.
void show_text(Lister& lister, std::span<const std::string_view> lines);

}  // namespace tarn
