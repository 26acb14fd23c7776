// One run of the setup program, from the start to its exit status.
#pragma once

#include <functional>

#include "screen/pc.h"
#include "tarnsetup/editor.h"
#include "tarnsetup/setup_state.h"

namespace tarnsetup {

// The editor the run hands the working copy to: run_editor for users; a test
// program may give its own.
using Editor = std::function<QuitChoice(Setup&)>;

// Starts the screen, reads the lister's file named in `setup.file_path`,
// lets `editor` change the working copy (with a terminal only: without one
// the run quits at once without saving), saves when asked, and ends with the
// screen cleared in attribute 0x06. Returns the exit status: 0, or the
// status of the failure after its message.
int run_setup(Setup& setup, const screen::PcConfig& config, const Editor& editor);

}  // namespace tarnsetup
