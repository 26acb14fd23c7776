// Running a program with no terminal at all, as cron or CI would: a new
// session without a controlling terminal, stdin from /dev/null or given
// bytes, stdout and stderr captured.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/harness/process.h"

namespace harness {

struct PlainOptions {
  std::string program;
  std::vector<std::string> args;
  EnvChanges env;  // NO_COLOR, DOSADAPTER, DOSDRIVES, LINES, COLUMNS are unset unless given
  std::string cwd;
  std::optional<std::string> stdin_bytes;  // nullopt: /dev/null
  Millis timeout = Millis(10000);
};

struct PlainResult {
  std::string out;
  std::string err;
  ExitStatus status;
  std::string error;  // why the program could not be started
};

// Runs the program to its end; kills its process group when the timeout passes.
PlainResult run_plain(const PlainOptions& options);

}  // namespace harness
