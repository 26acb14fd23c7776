// The two options that every program of the suite answers alike, as Unix
// users expect of any command: "--help" and "--version", each only when it is
// the whole command line. Answering touches no terminal and no file.
#pragma once

#include <string>
#include <string_view>

namespace dos {

enum class StandardOption { None, Help, Version };

// Help or Version when argv[1] is "--help" or "--version" and nothing follows
// it; None otherwise (the program parses its arguments as always).
StandardOption standard_option(int argc, const char* const* argv);

// The suite's version, from the project's version in the build: "1.0.0".
std::string_view suite_version();

// "NAME (tarn suite) VERSION" and a line feed.
std::string version_line(std::string_view program);

// Writes `usage` (Help) or the version line (Version) to standard output.
// Returns the exit status: 0, or 2 when the write failed (reported on
// standard error as "Write error: " and the host's reason).
int answer_standard_option(StandardOption option, std::string_view program, std::string_view usage);

}  // namespace dos
