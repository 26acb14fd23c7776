// The text console of the run-time library: a window, a cursor, a current
// attribute and the keyboard. Coordinates count from 1 within the window.
// Text is code page 437 bytes (cp437_from_utf8 converts source text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// Window (x1, y1)-(x2, y2) in screen coordinates from 1; output, clearing and
// scrolling stay inside; cursor to its top-left. Invalid rectangles are ignored.
void con_window(int x1, int y1, int x2, int y2);
// Cursor to (x, y) of the window; ignored outside it.
void con_goto(int x, int y);
int con_where_x();
int con_where_y();

// Foreground 0-15; a value with bits 4-7 set gives the low four bits, blinking.
void con_text_color(int color);
// Background 0-7.
void con_text_background(int color);
// The whole attribute byte.
void con_text_attr(uint8_t attr);
// Intensity bit on.
void con_high_video();
// The current attribute.
uint8_t con_current_attr();

// Clears the window in the current attribute; cursor home.
void con_clear();
// Clears from the cursor to the end of the window's row.
void con_clear_eol();

// Writes at the cursor: advances it, wraps at the window's right edge and
// scrolls the window below its last row. "\r", "\n", "\a" and "\b" act as
// controls, as the console writes them.
// "\r" goes to the window's left edge, "\n" one row down keeping the column
// (con_newline does both), "\b" one column left without erasing, "\a" rings.
void con_write(std::string_view cp437_text);
void con_write_char(uint8_t ch);
// Decimal number, right-aligned in `width` when the width is larger.
void con_write_int(long long value, int width = 0);
// Fixed notation with `decimals` decimals, right-aligned in `width`.
void con_write_real(double value, int width, int decimals);
void con_newline();

// An echoed line: Backspace deletes, Esc clears, Enter ends, other control keys
// are ignored. Without a terminal returns an empty line.
std::string con_read_line();

// True when a key waits; does not consume it.
bool con_key_pressed();
// One key without echo; an extended key gives 0, then its scan code.
int con_read_key();

// Waits `milliseconds`, scaled by DOSDELAY when it is set: a percentage of
// every timed delay (DOSDELAY=10 makes a 3000 ms pause 300 ms, 0 skips them),
// as a turbo switch made the PC's delays shorter.
void con_delay(int milliseconds);

// Text mode `mode` (2, 3 or 7; -1 for the mode in use) with or without the
// 8x8 font: window reset to the whole screen, starting colours, screen cleared.
void con_text_mode(int mode, bool font8x8);

// Uniform integer in [0, n).
int con_random(int n);
// Seeds from the time of day.
void con_randomize();
// Seeds with a fixed value (tests).
void con_seed(uint32_t seed);

// UTF-8 source text to code page 437 bytes; characters without a code page 437
// form become "?".
std::string cp437_from_utf8(std::string_view utf8);

}  // namespace screen
