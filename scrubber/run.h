// The run sequence of `scrubber`: command line, confirmation, run screen,
// each drive in turn, "Finished", and the orderly end.
#pragma once

#include <string>
#include <vector>

#include "scrubber/command_line.h"
#include "scrubber/scrubber_state.h"

namespace scrubber {

// Runs the whole program over `args` (without argument zero) and returns its
// exit code; every path the program takes ends through finish_run with 0.
// Ctrl-Break is taken only at console output and key tests, which the
// cleaning never places between the steps of one deletion.
int run_scrubber(Scrubber& state, const std::vector<std::string>& args,
                 const HostRootCheck& is_implicit_host_root);

}  // namespace scrubber
