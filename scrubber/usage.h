// scrubber's answer to "--help": the synopsis and options of its manual page.
#pragma once

#include <string_view>

namespace scrubber {

// Holds the whole --help answer as one string, which main passes to dos::answer_standard_option
// before any drive or screen is set up. The adjacent literals join into one text, so each line
// carries its own \n; without it two lines would run together.
inline constexpr std::string_view kUsage =
    "Usage: scrubber [/P] [/R] [/N] [/Z] [/B] drive: [drive: ...] [extension ...]\n"
    "       scrubber --help\n"
    "       scrubber --version\n"
    "\n"
    "Deletes the files with the listed extensions (BAK unless /B) and every\n"
    "empty file, in every directory of each drive, after a confirmation screen.\n"
    "\n"
    "  /P         Ask \"Delete NAME? (Y/N)\" before each file.\n"
    "  /R         Delete read-only files too.\n"
    "  /N         No confirmation screen: start at once.\n"
    "  /Z         Keep empty files, unless their extension is listed.\n"
    "  /B         Do not add BAK to the extensions.\n"
    "  --help     Show this text and end.\n"
    "  --version  Show the version and end.\n";

}  // namespace scrubber
