// tarn: the colour directory lister.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "dos/standard_options.h"
#include "screen/pc.h"
#include "tarn/exit.h"
#include "tarn/lister.h"
#include "tarn/run.h"
#include "tarn/settings_image.h"

int main(int argc, char** argv) {
  // "--help" and "--version" alone are answered before anything else runs:
  // no drive, no terminal, no settings.
  if (const auto asked = dos::standard_option(argc, argv); asked != dos::StandardOption::None) {
    return dos::answer_standard_option(asked, "tarn", tarn::help_output());
  }
  // A working directory that was deleted is no place to list: C: is never
  // taken in its stead.
  if (!dos::init_drives()) {
    std::fputs("Current directory no longer exists\n", stderr);
    return 1;
  }
  screen::PcConfig config = screen::config_from_environment();
  // The lister decides once it knows its options whether the terminal shows
  // anything (redirected plain output leaves it alone).
  config.defer_inline = true;
  screen::start(screen::Presentation::Inline, config);

  tarn::Lister lister = tarn::make_lister(tarn::settings_image());
  lister.has_terminal = screen::has_screen();

  std::vector<std::string> args(argv, argv + argc);
  const tarn::EnvLookup getenv = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
  return tarn::run_to_end(lister, [&] { tarn::run_tarn(lister, std::move(args), getenv); });
}
