/*
 * Takes a run from its arguments to the last screen in a fixed order: the starting directory is
 * saved, the arguments are parsed into state.settings, the user confirms, and clean_drive works
 * through the drive list. A refusal shows its error screen through refuse, then finish_run
 * restores the saved directory. A taken Ctrl-Break returns without finish_run. Refusals return 0
 * too, so the exit code does not reveal them.
 */
#include "scrubber/run.h"

#include <unistd.h>

#include <cstdio>

#include "dos/drives.h"
#include "screen/console.h"
#include "screen/host_stream.h"
#include "screen/pc.h"
#include "screen/safe_text.h"
#include "scrubber/clean_drive.h"
#include "scrubber/screens.h"

namespace scrubber {
namespace {

// kNone would come out as kHostRoot, so call this only for a real error, as run_scrubber does.
ErrorScreen error_screen_for(CommandLineError error) {
  switch (error) {
    case CommandLineError::kBadDrive:
      return ErrorScreen::kBadDrive;
    case CommandLineError::kBadExtension:
      return ErrorScreen::kBadExtension;
    case CommandLineError::kNoDrive:
      return ErrorScreen::kNoDrive;
    case CommandLineError::kNoExtension:
      return ErrorScreen::kNoExtension;
    case CommandLineError::kHostRoot:
    case CommandLineError::kNone:
      break;
  }
  return ErrorScreen::kHostRoot;
}

// Drive numbers count from 0 for A, so drive 2 with HOME\ME gives C:\HOME\ME.
std::optional<std::string> starting_directory() {
  const int drive = dos::current_drive();
  const std::optional<std::string> dir = dos::current_directory(drive);
  if (!dir) return std::nullopt;
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + *dir;
}

// The error screen; without a terminal nobody sees it, so the refusal also
// says why on standard error, where it can be read.
void refuse(const Scrubber& state, ErrorScreen error, std::string_view argument = {}) {
  if (!state.has_terminal) {
    const std::string shown = screen::stream_is_terminal(STDERR_FILENO)
                                  ? screen::terminal_safe(argument)
                                  : std::string(argument);
    std::fprintf(stderr, "%s\n", error_text(error, shown).c_str());
  }
  fail_with(error, argument);
}

}  // namespace

int run_scrubber(Scrubber& state, const std::vector<std::string>& args,
                 const HostRootCheck& is_implicit_host_root) {
  screen::con_window(1, 1, 80, 25);
  screen::con_text_background(kBlack);
  screen::con_clear();
  set_cursor_shape(CursorShape::kHidden);
  state.saved_directory = starting_directory();

  const CommandLineResult parsed = parse_command_line(args, is_implicit_host_root, state.settings);
  if (parsed.error != CommandLineError::kNone) {
    refuse(state, error_screen_for(parsed.error), parsed.argument);
    finish_run(state);
    return 0;
  }

  // The confirmation and the question per file need someone at a terminal;
  // without one the run would end having deleted nothing, and says so.
  const bool asks = !state.settings.skip_confirmation || state.settings.ask_permission;
  // With /N and without /P no question arises, so such a run goes on without a terminal.
  if (asks && !state.has_terminal) {
    std::fputs("No terminal to ask on: nothing was deleted.\n", stderr);
    finish_run(state);
    return 0;
  }

  if (!state.settings.skip_confirmation && !confirm_run(state)) {
    // confirm_run returns false for N and for a Ctrl-Break alike; this test tells them apart.
    if (screen::break_taken()) return 0;
    finish_run(state);
    return 0;
  }

  state.files_deleted = 0;
  state.bytes_recovered = 0;
  state.list_row = 0;
  show_run_screen(state);
  for (const std::string& drive : state.settings.drive_list) {
    if (screen::break_taken()) return 0;  // the top level ends with the break's status
    show_drive(drive);
    // One failing drive ends the whole run: if D: fails in C: D: E:, C: is already done and E: is
    // never reached.
    if (!clean_drive(state, drive)) {
      refuse(state, ErrorScreen::kDriveNotEntered);
      finish_run(state);
      return 0;
    }
  }
  // The loop tests only before each drive, so a break during the last one is caught here, before
  // "Finished" shows.
  if (screen::break_taken()) return 0;
  show_status("Finished");
  pause_ms(4000);
  finish_run(state);
  return 0;
}

}  // namespace scrubber
