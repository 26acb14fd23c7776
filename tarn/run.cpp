#include "tarn/run.h"

#include <unistd.h>

#include "screen/console.h"
#include "screen/host_stream.h"
#include "screen/kit.h"
#include "screen/pc.h"
#include "tarn/compose.h"
#include "tarn/exit.h"
#include "tarn/help_text.h"
#include "tarn/listing.h"
#include "tarn/options.h"
#include "tarn/plain_output.h"
#include "tarn/setup.h"

#include "tarn/ascii_case.h"

namespace tarn {

namespace {

constexpr std::string_view kBannerText = " TARN.EXE - Version 1.67 ";
constexpr int kBannerColumn = 27;

void clear_screen(const Lister& lister) {
  screen::VideoBuffer& video = screen::video();
  video.fill(0, 0, video.rows() - 1, video.cols() - 1,
             screen::Cell{' ', lister.display.start_attr});
  screen::set_cursor(0, 0);
  screen::clear_terminal();
  // Plain output follows on standard output: the terminal must show the
  // cleared screen, with its cursor home, before it.
  screen::present();
}

void show_banner(Lister& lister) {
  if (!lister.opt2(settings::OPT2_COLOR)) {
    write_plain(lister, plain_banner());
    return;
  }
  // The banner row is built on the blank template, without column bars.
  const int columns = lister.display.columns;
  lister.display.columns = 0;
  compose_line(lister, "", 0, COMPOSE_START);
  compose_line(lister, "", kBannerColumn, COMPOSE_SKIP);
  compose_line(lister, kBannerText, lister.settings.logo_color, COMPOSE_END);
  lister.display.columns = columns;
}

// The screen goes to the terminal only when the output is seen there: colour
// output (whose rows start where the terminal's cursor is, so it is asked),
// or plain output on the terminal (cleared first when the run asks). Output
// that is redirected leaves the terminal alone until a pause waits for a key.
void show_screen(const Lister& lister) {
  if (lister.opt2(settings::OPT2_COLOR)) {
    screen::show_inline(screen::CursorQuery::Ask);
  } else if (lister.listing.out_is_terminal) {
    screen::show_inline(screen::CursorQuery::Skip);
  }
  // Plain output and messages go to standard output, which moves the terminal's
  // cursor behind the screen layer's back. Presenting once now, while the
  // terminal's cursor is still where the screen layer found it, settles the
  // cursor; later presents then leave it alone unless the PC cursor moves, and
  // the shell's prompt comes after the output instead of over it.
  screen::present();
}

}  // namespace

std::string environment_variable_name(std::string_view program_path) {
  const size_t slash = program_path.find_last_of("/\\:");
  std::string_view base =
      slash == std::string_view::npos ? program_path : program_path.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  std::string name = cut_chars(std::string(base), 8);
  upper_ascii(name);
  return name;
}

PreparedArguments prepare_arguments(std::vector<std::string> args, const EnvLookup& getenv) {
  PreparedArguments prepared;
  if (args.empty()) args.emplace_back();
  const std::string name = environment_variable_name(args[0]);
  // DOS has no empty variables ("SET TARN=" removes it), so an empty value
  // counts as unset rather than as an extra file spec.
  std::optional<std::string> value = name.empty() ? std::nullopt : getenv(name);
  if (value && !value->empty()) {
    args[0] = std::move(*value);
    prepared.first = 0;
  }
  for (std::string& arg : args) lower_ascii(arg);
  prepared.args = std::move(args);
  return prepared;
}

std::string plain_banner() {
  return "\n" + std::string(28, ' ') + std::string(kBannerText) + " \n";
}

std::string help_output() {
  std::string text = plain_banner();
  for (std::string_view line : help_lines()) {
    text += line;
    text += '\n';
  }
  return text;
}

void run_tarn(Lister& lister, std::vector<std::string> args, const EnvLookup& getenv) {
  DisplayState& d = lister.display;
  d.start_attr = screen::con_current_attr();
  screen::scr_video_init();
  // Names, paths and labels that reach a terminal lose their control
  // characters; redirected output keeps them as the file system has them.
  lister.listing.out_is_terminal = screen::stream_is_terminal(lister.out->fd());

  const PreparedArguments prepared = prepare_arguments(std::move(args), getenv);
  const ParseResult parsed = parse_arguments(lister, prepared.args, prepared.first);
  if (parsed.exit_code != 0) {
    write_plain(lister, "error in path " + shown_name(lister, parsed.bad_path) + "\n");
    exit_lister(lister, parsed.exit_code);
  }
  setup_display(lister);
  show_screen(lister);

  lister.frame = lister.opt2(settings::OPT2_ASCII) ? ascii_frame_chars() : box_frame_chars();
  lister.row_templates = make_row_templates(lister.frame);

  if (lister.opt(settings::OPT_CLEAR_SCREEN)) clear_screen(lister);
  d.page_lines = screen::bios().cursor_row + 1;
  d.plain_lines = 7;

  if (!lister.opt2(settings::OPT2_BATCH)) show_banner(lister);

  const bool info = lister.opt(settings::OPT_INFO);
  const bool help = lister.opt(settings::OPT_HELP);
  if (info || help) {
    d.plain_lines -= 4;
    if (info) show_text(lister, information_lines());
    if (help) show_text(lister, help_lines());
  } else {
    run_listing(lister);
  }
  exit_lister(lister, 0);
}

}  // namespace tarn
