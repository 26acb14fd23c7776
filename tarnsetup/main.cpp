// tarnsetup: edits the settings compiled into the lister's executable.
// With an argument it edits the lister of that name instead of ./tarn.
#include <string>

#include "dos/standard_options.h"
#include "screen/pc.h"
#include "tarnsetup/editor.h"
#include "tarnsetup/run.h"
#include "tarnsetup/usage.h"

int main(int argc, char** argv) {
  if (const auto asked = dos::standard_option(argc, argv); asked != dos::StandardOption::None) {
    return dos::answer_standard_option(asked, "tarnsetup", tarnsetup::kUsage);
  }
  tarnsetup::Setup setup;
  if (argc > 1) setup.file_path = argv[1];
  const int status =
      tarnsetup::run_setup(setup, screen::config_from_environment(), tarnsetup::run_editor);
  return screen::finish_program(status);
}
