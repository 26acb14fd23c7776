// The screens of `scrubber` on the 80x25 text screen: the banner, the
// confirmation screen, the run screen with its status line, counters and list
// window, the error screens and the orderly end. Positions are (column, row)
// of the whole screen from 1 unless a window is named.
#pragma once

#include <string>
#include <string_view>

#include "scrubber/scrubber_state.h"

namespace scrubber {

enum class BoxStyle {
  kDouble,  // double lines all round
  kMixed,   // double horizontal, single vertical lines
};

enum class CursorShape { kHidden, kUnderline };

enum class ErrorScreen {
  kBadDrive,         // the argument is not a drive identifier
  kBadExtension,     // the argument is too long for an extension
  kNoDrive,          // no drive was named
  kNoExtension,      // /B without an extension
  kDriveNotEntered,  // a drive's root cannot be entered
  kHostRoot,         // a drive that is the host root by default
};

// The colours of the PC text screen that the screens use.
enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kLightRed = 12,
  kYellow = 14,
  kWhite = 15,
};

// A frame in the current colours, one character at a time through the cursor:
// the four corners, then the top and bottom edges column by column, then the
// left and right edges row by row.
void draw_box(int x1, int y1, int x2, int y2, BoxStyle style);
// The box on the whole screen, then its inside as the window, cleared in the
// current background; that window stays active.
void open_frame(int x1, int y1, int x2, int y2, BoxStyle style);
void set_cursor_shape(CursorShape shape);
// Title, the three credit lines and their double box, in light red.
void show_banner();

// Draws the confirmation screen on the cleared screen and waits for Y or N;
// true for Y. Without a terminal nobody can say yes: false at once.
bool confirm_run(const Scrubber& state);

// Waits for Y or N (other keys, extended ones included, are passed over):
// true for Y. No without a terminal, and once a Ctrl-Break has ended the run.
bool answer_yes_no(const Scrubber& state);

// The run screen with both counters at their current values.
void show_run_screen(const Scrubber& state);
// The drive being cleaned, in the box left of the status line.
void show_drive(std::string_view drive);
// The text (code page 437) on the status line in the current text colour;
// text longer than the line keeps its end, marked by "...".
void show_status(std::string_view text);
// Both counters anew, in yellow on blue; the text colour is black after.
void update_counters(const Scrubber& state);

// The error screen, in red on black, and its pause of 3000 ms. `argument` is
// the offending argument for the first two and the last.
void fail_with(ErrorScreen error, std::string_view argument = {});
// The text of an error screen, with the argument as given.
std::string error_text(ErrorScreen error, std::string_view argument = {});
// The orderly end: the whole screen as the window, white on black, cursor
// underline, the starting directory restored. The caller ends the program
// with code 0; the last picture stays.
void finish_run(const Scrubber& state);

// A timed pause; DOSDELAY scales it (see the console's delays).
void pause_ms(int milliseconds);

// How many columns text written at column 2 of the status line or the list
// window may take: one line, no wrap, no scroll.
constexpr int kStatusTextWidth = 37;
constexpr int kListLineWidth = 38;

}  // namespace scrubber
