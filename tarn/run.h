// One run of the lister, from the prepared argument list to the exit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarn/lister.h"

namespace tarn {

// Looks up an environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// The environment variable a program file reads: its base name without
// directory and extension, at most 8 characters, upper case ("./dirx" -> "DIRX").
std::string environment_variable_name(std::string_view program_path);

// The argument list ready for parsing: argument zero replaced by the
// environment variable's value when it is set, every argument lower-cased, and
// the index to start from (0 with the variable, else 1).
struct PreparedArguments {
  std::vector<std::string> args;
  size_t first = 1;
};
PreparedArguments prepare_arguments(std::vector<std::string> args, const EnvLookup& getenv);

// The banner line of plain output, line feeds included.
std::string plain_banner();

// What "tarn -?" writes when it does not pause: the plain banner and the help
// text. Also the answer to "tarn --help".
std::string help_output();

// The whole run: parsing, display set-up, frame characters, banner, then help
// and information texts or the listing. Ends through exit_lister (run it
// inside run_to_end).
[[noreturn]] void run_tarn(Lister& lister, std::vector<std::string> args, const EnvLookup& getenv);

}  // namespace tarn
