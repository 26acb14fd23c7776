#include "scrubber/screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "screen/console.h"
#include "screen/pc.h"
#include "scrubber/choice.h"

namespace scrubber {
namespace {

struct BoxChars {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

constexpr BoxChars kDoubleBox{201, 187, 200, 188, 205, 186};
constexpr BoxChars kMixedBox{213, 184, 212, 190, 205, 179};

void put_at(int x, int y, uint8_t ch) {
  screen::con_goto(x, y);
  screen::con_write_char(ch);
}

void write_at(int x, int y, std::string_view text) {
  screen::con_goto(x, y);
  screen::con_write(text);
}

void whole_screen() {
  screen::con_window(1, 1, 80, 25);
}

// A number right-aligned in `width` columns ending at `last_col` of `row`. A
// figure too long for its field grows leftwards over what stands there, so
// the true figure always shows; the window reaches one column past the
// field, so the last digit never wraps.
void write_counter(long long value, int width, int last_col, int row, bool clear) {
  const std::string digits = std::to_string(value);
  const int len = std::max(width, static_cast<int>(digits.size()));
  screen::con_window(last_col - len + 1, row, last_col + 1, row);
  if (clear) screen::con_clear();
  screen::con_goto(1, 1);
  screen::con_write_int(value, len);
}

// A list in a mixed box below the banner, the heading above the box. Up to
// 8 entries the box is centred on row 13 (entry k on row g + k - 1 with
// g = (26 - n) div 2), the heading then on row 7 at the highest. A longer
// list keeps its heading on row 7 and grows down to the last row of the
// screen: 16 entries fit; a longer one shows its first 15 and "..." on the
// last row, so that no number of drives or extensions reaches the banner.
void show_list_box(int x1, int x2, int heading_x, int entry_x, std::string_view heading,
                   const std::vector<std::string>& entries) {
  constexpr int kFirstFreeRow = 7;  // the banner takes rows 1 to 6
  constexpr int kCentredFits = 8;
  constexpr int kFits = 16;
  const int count = static_cast<int>(entries.size());
  const int n = std::min(count, kFits);
  const int g = n <= kCentredFits ? (26 - n) / 2 : kFirstFreeRow + 2;
  draw_box(x1, g - 1, x2, g + n, BoxStyle::kMixed);
  write_at(heading_x, g - 2, heading);
  for (int k = 1; k <= n; ++k) {
    const bool cut = count > kFits && k == n;
    write_at(entry_x, g + k - 1, cut ? std::string("...") : screen_text(entries[k - 1]));
  }
}

constexpr std::string_view kTitle = "SCRUBBER Disk Cleanup 1.0";
constexpr std::string_view kCredits[] = {
    "The tarn suite's cleanup tool: deletes backup files,",
    "and empty files, in each",
    "directory of a drive.",
};

}  // namespace

void draw_box(int x1, int y1, int x2, int y2, BoxStyle style) {
  const BoxChars& b = style == BoxStyle::kDouble ? kDoubleBox : kMixedBox;
  put_at(x1, y1, b.top_left);
  put_at(x2, y1, b.top_right);
  put_at(x1, y2, b.bottom_left);
  put_at(x2, y2, b.bottom_right);
  for (int x = x1 + 1; x <= x2 - 1; ++x) {
    put_at(x, y1, b.horizontal);
    put_at(x, y2, b.horizontal);
  }
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    put_at(x1, y, b.vertical);
    put_at(x2, y, b.vertical);
  }
}

void open_frame(int x1, int y1, int x2, int y2, BoxStyle style) {
  whole_screen();
  draw_box(x1, y1, x2, y2, style);
  screen::con_window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  screen::con_clear();
}

void set_cursor_shape(CursorShape shape) {
  // The PC sets scan lines 0x20/0x20 for a hidden cursor and 6-7 (12-13 in
  // monochrome mode 7) for an underline; the terminal shows or hides its own.
  screen::set_cursor_visible(shape == CursorShape::kUnderline);
}

void show_banner() {
  screen::con_text_color(kLightRed);
  write_at(27, 2, kTitle);
  write_at(14, 3, kCredits[0]);
  write_at(28, 4, kCredits[1]);
  write_at(29, 5, kCredits[2]);
  draw_box(12, 1, 67, 6, BoxStyle::kDouble);
}

bool confirm_run(const Scrubber& state) {
  const RunSettings& s = state.settings;
  show_banner();

  show_list_box(10, 15, 10, 12, "Drives", s.drive_list);

  draw_box(19, 11, 60, 16, BoxStyle::kMixed);
  write_at(35, 10, "Options");
  write_at(
      21, 12,
      std::string("Permission to Delete Will ") + (s.ask_permission ? "be Asked" : "NOT be Asked"));
  write_at(21, 13,
           std::string("Read Only Files Will ") +
               (s.delete_read_only ? "be Deleted" : "NOT be Deleted"));
  write_at(
      21, 14,
      std::string("Zero Byte Files Will ") + (s.keep_zero_byte ? "NOT be Deleted" : "be Deleted"));
  write_at(21, 15,
           std::string(".BAK Byte Files Will ") + (s.keep_bak ? "NOT be Deleted" : "be Deleted"));

  show_list_box(64, 70, 65, 66, "Exten", s.extension_list);

  write_at(30, 21, "Is this as you wish?");
  draw_box(28, 20, 51, 22, BoxStyle::kDouble);

  return answer_yes_no(state);
}

bool answer_yes_no(const Scrubber& state) {
  if (!state.has_terminal) return false;
  while (!screen::break_taken()) {
    const int key = screen::con_read_key();
    if (key == 0) {
      screen::con_read_key();  // the scan code of an extended key
      continue;
    }
    if (key == 'y' || key == 'Y') return true;
    if (key == 'n' || key == 'N') return false;
  }
  return false;
}

void show_run_screen(const Scrubber& state) {
  whole_screen();
  screen::con_text_background(kBlack);
  screen::con_clear();
  show_banner();

  screen::con_text_color(kBlack);
  screen::con_text_background(kGreen);
  open_frame(20, 22, 60, 24, BoxStyle::kMixed);

  whole_screen();
  screen::con_text_background(kBlack);
  screen::con_text_color(kYellow);
  write_at(68, 10, "Files");
  write_at(67, 14, "Deleted");
  screen::con_text_background(kBlue);
  open_frame(67, 11, 73, 13, BoxStyle::kMixed);
  write_counter(state.files_deleted, 4, 71, 12, false);

  whole_screen();
  screen::con_text_background(kBlack);
  write_at(66, 20, "Recovered");
  write_at(68, 16, "Bytes");
  screen::con_text_background(kBlue);
  open_frame(64, 17, 76, 19, BoxStyle::kMixed);
  write_counter(state.bytes_recovered, 10, 74, 18, false);

  screen::con_text_background(kCyan);
  screen::con_text_color(kBlack);
  open_frame(20, 8, 60, 20, BoxStyle::kMixed);
}

void show_drive(std::string_view drive) {
  screen::con_text_background(kBlue);
  screen::con_text_color(kYellow);
  open_frame(6, 22, 11, 24, BoxStyle::kMixed);
  screen::con_goto(2, 1);
  screen::con_write(drive);
  screen::con_text_color(kBlack);
}

void show_status(std::string_view text) {
  screen::con_window(21, 23, 59, 23);
  screen::con_text_background(kGreen);
  screen::con_clear();
  screen::con_goto(2, 1);
  if (text.size() > static_cast<size_t>(kStatusTextWidth)) {
    screen::con_write("...");
    text = text.substr(text.size() - (kStatusTextWidth - 3));
  }
  screen::con_write(text);
}

void update_counters(const Scrubber& state) {
  screen::con_text_background(kBlue);
  screen::con_text_color(kYellow);
  write_counter(state.files_deleted, 4, 71, 12, true);
  write_counter(state.bytes_recovered, 10, 74, 18, false);
  screen::con_text_color(kBlack);
}

std::string error_text(ErrorScreen error, std::string_view argument) {
  const std::string arg(argument);
  switch (error) {
    case ErrorScreen::kBadDrive:
      return arg + " Is not a valid drive identifier.";
    case ErrorScreen::kBadExtension:
      return arg + " Is not a valid file extension.";
    case ErrorScreen::kNoDrive:
      return "No drives were selected to clean.";
    case ErrorScreen::kNoExtension:
      return "No file extensions were selected for deletion.";
    case ErrorScreen::kDriveNotEntered:
      return "Invalid Drive Specified";
    case ErrorScreen::kHostRoot:
      break;
  }
  return arg + " Is / by default; map it in DOSDRIVES.";
}

void fail_with(ErrorScreen error, std::string_view argument) {
  whole_screen();
  screen::con_text_color(kRed);
  screen::con_text_background(kBlack);
  screen::con_clear();
  // The argument as typed, in the screen's characters.
  const std::string text = error_text(error, screen_text(argument));
  switch (error) {
    case ErrorScreen::kBadDrive:
      write_at(22, 12, text);
      draw_box(20, 11, 59, 13, BoxStyle::kDouble);
      break;
    case ErrorScreen::kBadExtension:
      write_at(23, 12, text);
      draw_box(21, 11, 58, 13, BoxStyle::kDouble);
      break;
    case ErrorScreen::kNoDrive:
      write_at(23, 12, text);
      draw_box(21, 11, 58, 13, BoxStyle::kDouble);
      break;
    case ErrorScreen::kNoExtension:
      write_at(17, 12, text);
      draw_box(15, 11, 64, 13, BoxStyle::kDouble);
      break;
    case ErrorScreen::kDriveNotEntered:
      draw_box(26, 11, 52, 13, BoxStyle::kDouble);
      write_at(28, 12, text);
      break;
    case ErrorScreen::kHostRoot: {
      // Centred as the others: the text with two blanks and the frame each side.
      const int width = static_cast<int>(text.size()) + 5;
      const int x1 = (80 - width) / 2 + 1;
      write_at(x1 + 2, 12, text);
      draw_box(x1, 11, x1 + width - 1, 13, BoxStyle::kDouble);
      break;
    }
  }
  pause_ms(3000);
}

void finish_run(const Scrubber& state) {
  whole_screen();
  screen::con_text_color(kWhite);
  screen::con_text_background(kBlack);
  set_cursor_shape(CursorShape::kUnderline);
  if (state.saved_directory) dos::change_directory(*state.saved_directory);
}

void pause_ms(int milliseconds) {
  screen::con_delay(milliseconds);
}

}  // namespace scrubber
