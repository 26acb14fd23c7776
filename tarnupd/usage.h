// tarnupd's answer to "--help": the synopsis and options of its manual page.
#pragma once

#include <string_view>

namespace tarnupd {

inline constexpr std::string_view kUsage =
    "Usage: tarnupd\n"
    "       tarnupd --help\n"
    "       tarnupd --version\n"
    "\n"
    "Carries the settings of ./tarn into the new build ./tarnnew, which then\n"
    "takes the name ./tarn.\n"
    "\n"
    "  --help     Show this text and end.\n"
    "  --version  Show the version and end.\n";

}  // namespace tarnupd
