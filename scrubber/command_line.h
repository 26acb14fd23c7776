// The command line of `scrubber`: switches, drives and extensions, each
// argument upper-cased and classified in order; the first bad one ends it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scrubber/scrubber_state.h"

namespace scrubber {

// Why the command line cannot run; each has its own error screen.
enum class CommandLineError {
  kNone,
  kBadDrive,      // "1:": the argument is not a drive letter and a colon
  kBadExtension,  // an extension of 4 or more characters
  kNoDrive,       // no drive named
  kNoExtension,   // /B and no extension named
  kHostRoot,      // a drive that is the whole host system by default, not by choice
};

struct CommandLineResult {
  CommandLineError error = CommandLineError::kNone;
  std::string argument;  // the offending argument, upper case, for the error screen
};

// True when the drive letter (upper case) stands for the host's root
// directory without the user having mapped it there.
using HostRootCheck = std::function<bool(char letter)>;

// Fills `settings` from the arguments (without argument zero). Letters a-z
// become upper case and each argument is cut to 90 characters; a two-character
// argument with "/" first is a switch (unknown ones do nothing), one with ":"
// second a drive, anything else an extension. "BAK" is appended to the
// extensions unless /B is given.
CommandLineResult parse_command_line(const std::vector<std::string>& args,
                                     const HostRootCheck& is_implicit_host_root,
                                     RunSettings& settings);

// The check for the drives of this process: the letter's drive is the host
// root and DOSDRIVES does not map that letter there itself.
bool drive_is_implicit_host_root(char letter);

}  // namespace scrubber
