// tarnsetup with an editor that sets one colour and asks to save: the real
// start, save and end of the setup program, for the end-to-end tests until a
// user can make the change through the menus. Usage: FILE MENU-INDEX VALUE
// (the colour in menu order, as a number).
#include <cstdlib>

#include "screen/pc.h"
#include "tarnsetup/run.h"

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  tarnsetup::Setup setup;
  setup.file_path = argv[1];
  const int item = std::atoi(argv[2]);
  const auto value = static_cast<uint8_t>(std::strtol(argv[3], nullptr, 0));
  if (item < 0 || item >= tarnsetup::kColourCount) return 64;
  const int status = tarnsetup::run_setup(
      setup, screen::config_from_environment(), [item, value](tarnsetup::Setup& s) {
        s.work.colours[static_cast<std::size_t>(item)] = value;
        return tarnsetup::settings_changed(s) ? tarnsetup::QuitChoice::kSave
                                              : tarnsetup::QuitChoice::kDiscard;
      });
  return screen::finish_program(status);
}
