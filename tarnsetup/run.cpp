#include "tarnsetup/run.h"

#include <csignal>

#include "screen/console.h"
#include "screen/kit.h"
#include "tarnsetup/save.h"
#include "tarnsetup/startup.h"

namespace tarnsetup {

namespace {

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint8_t kEndAttr = 0x06;

void init_video(Setup& setup) {
  screen::scr_video_init();
  setup.video_segment = screen::scr_info().video_segment;
  setup.frame_attr = setup.video_segment == kMonoSegment ? 0x06 : 0x01;
}

}  // namespace

int run_setup(Setup& setup, const screen::PcConfig& config, const Editor& editor) {
  // A closed pipe on standard output is a failed write to report, not a death.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif

  // The PC's video state first, with the terminal left alone: a start that
  // fails leaves the terminal as it was, its messages where the user reads
  // them. The terminal is taken when the editor begins.
  screen::PcConfig detached = config;
  detached.terminal_fd.reset();
  screen::start(screen::Presentation::FullScreen, detached);
  init_video(setup);

  if (const int status = open_lister_file(setup)) return status;

  QuitChoice choice = QuitChoice::kDiscard;
  if (config.terminal_fd) screen::start(screen::Presentation::FullScreen, config);
  // A terminal that cannot move the cursor cannot show the editor: as none.
  if (screen::has_screen()) {
    init_video(setup);
    load_settings(setup);
    count_extensions(setup);
    choice = editor(setup);
  }
  if (choice == QuitChoice::kSave) {
    if (const int status = save_settings(setup)) return status;
  }
  screen::con_text_attr(kEndAttr);
  screen::con_clear();
  return 0;
}

}  // namespace tarnsetup
