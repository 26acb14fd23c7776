// Drives the lister's display layer in a terminal for the end-to-end tests:
// the default settings with the option groups given, then `count` numbered
// rows through the composer (or as plain lines), then the lister's own exit
// with code 0, or with CODE when given.
// Usage: tarn_compose_driver COUNT[:CODE] [-options...]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/kit.h"
#include "screen/pc.h"
#include "settings/defaults.h"
#include "tarn/compose.h"
#include "tarn/exit.h"
#include "tarn/lister.h"
#include "tarn/options.h"
#include "tarn/paging.h"
#include "tarn/plain_output.h"
#include "tarn/setup.h"

namespace {

void drive(tarn::Lister& lister, int count, int code) {
  tarn::setup_display(lister);
  if (lister.opt2(settings::OPT2_COLOR)) {
    tarn::compose_line(lister, "", 0, tarn::COMPOSE_START);
    for (int i = 1; i <= count; ++i) {
      const std::string text = "row " + std::to_string(i);
      tarn::compose_line(lister, text, lister.settings.normal_color, tarn::COMPOSE_END);
    }
  } else {
    lister.display.plain_lines = 7;
    for (int i = 1; i <= count; ++i) {
      tarn::write_plain(lister, "line " + std::to_string(i) + "\n");
      if (lister.opt(settings::OPT_PAUSE)) tarn::pause_line(lister);
    }
  }
  tarn::exit_lister(lister, code);
}

}  // namespace

int main(int argc, char** argv) {
  screen::start(screen::Presentation::Inline);
  tarn::Lister lister = tarn::make_lister(settings::default_settings());
  lister.has_terminal = screen::has_screen();
  lister.listing.out_is_terminal = isatty(lister.out->fd()) != 0;
  lister.display.start_attr = screen::con_current_attr();
  screen::scr_video_init();
  screen::present();  // as the lister does, before anything goes to standard output

  const std::string first = argc > 1 ? argv[1] : "0";
  const int count = std::atoi(first.c_str());
  const size_t colon = first.find(':');
  const int code = colon == std::string::npos ? 0 : std::atoi(first.c_str() + colon + 1);
  std::vector<std::string> args(argv, argv + argc);
  tarn::parse_arguments(lister, args, 2);
  return tarn::run_to_end(lister, [&] { drive(lister, count, code); });
}
