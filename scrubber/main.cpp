// scrubber: deletes backup files, files of chosen extensions and empty files
// from whole drives, after a confirmation screen.
#include <cstdio>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "dos/standard_options.h"
#include "screen/pc.h"
#include "scrubber/run.h"
#include "scrubber/usage.h"

int main(int argc, char** argv) {
  if (const auto asked = dos::standard_option(argc, argv); asked != dos::StandardOption::None) {
    return dos::answer_standard_option(asked, "scrubber", scrubber::kUsage);
  }
  // A working directory that was deleted is no place to start from, and no
  // drive is taken in its stead.
  if (!dos::init_drives()) {
    std::fputs("Current directory no longer exists\n", stderr);
    return 1;
  }
  screen::start(screen::Presentation::FullScreen);
  scrubber::Scrubber state;
  // A terminal that cannot show the screen can take no answer either.
  state.has_terminal = screen::has_screen();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = scrubber::run_scrubber(state, args, scrubber::drive_is_implicit_host_root);
  return screen::finish_program(code);
}
