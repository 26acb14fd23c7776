// tarnsetup's answer to "--help": the synopsis and options of its manual page.
#pragma once

#include <string_view>

namespace tarnsetup {

inline constexpr std::string_view kUsage =
    "Usage: tarnsetup [file]\n"
    "       tarnsetup --help\n"
    "       tarnsetup --version\n"
    "\n"
    "Edits the settings compiled into the tarn lister: ./tarn, or the file named.\n"
    "\n"
    "  file       The lister to edit instead of ./tarn.\n"
    "  --help     Show this text and end.\n"
    "  --version  Show the version and end.\n";

}  // namespace tarnsetup
