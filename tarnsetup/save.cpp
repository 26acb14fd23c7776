#include "tarnsetup/save.h"

#include <string_view>

#include "dos/messages.h"
#include "dos/replace_file.h"
#include "screen/console.h"
#include "screen/kit.h"
#include "screen/pc.h"

namespace tarnsetup {

namespace {

constexpr std::string_view kWriting = "Writing changes to file";
constexpr int kWritingRow = 5;
constexpr uint8_t kWritingAttr = 0x0C;

// Centred between columns 1 and 80, as the kit counts them.
constexpr int kWritingCol = (1 + 80) / 2 - static_cast<int>(kWriting.size()) / 2;

// A report written to standard error lands where the terminal's cursor is:
// below the message, and the cursor is left below the report, where the
// shell's prompt follows.
void report_below_message(std::string_view message, int error_number) {
  screen::set_cursor(kWritingRow + 2, 0);
  screen::present();
  dos::report_system_error(message, error_number);
  screen::set_cursor(kWritingRow + 4, 0);
}

}  // namespace

int save_settings(Setup& setup) {
  screen::scr_clear();
  screen::scr_put_text(kWritingRow, kWritingCol, kWritingAttr, kWriting);
  screen::present();

  store_settings(setup.work, setup.image, setup.body);
  const dos::FileLook& look = setup.file_look;
  if (const dos::ReplaceResult done = dos::replace_file(setup.target_path, setup.image, look);
      !done) {
    report_below_message("Failure updating TARN.EXE", done.error);
    return 3;
  }
  return 0;
}

}  // namespace tarnsetup
