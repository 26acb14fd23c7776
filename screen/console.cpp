/*
 * Keeps a text window over the shared screen buffer and turns text output and key reads into
 * changes to it. The window, attribute and half-read key live in the layer's ConsoleState, which
 * the con_ functions reach through con(), so that it is set up and fitted to the screen size
 * first. Text goes through write_text to put_char, which stores cells, moves the BIOS cursor and
 * scrolls at the window's last row. Edges and cursor are 0-based inside, while callers count from
 * 1.
 */
#include "screen/console.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "screen/cp437.h"
#include "screen/layer_state.h"
#include "screen/pc.h"
#include "screen/screen_text.h"
#include "screen/timings.h"

namespace screen {
namespace {

ConsoleState& con() {
  console_ensure_ready();
  return layer().con;
}

void scroll_window(ConsoleState& c) {
  video().scroll_up(c.win_top, c.win_left, c.win_bottom, c.win_right, 1, c.attr);
}

// Moves the cursor down a line, scrolling the window at its last row.
void line_feed(ConsoleState& c) {
  BiosState& b = bios();
  // The test also catches a cursor below the window, which is pulled back to the bottom row before
  // the scroll.
  if (b.cursor_row >= c.win_bottom) {
    b.cursor_row = c.win_bottom;
    scroll_window(c);
  } else {
    ++b.cursor_row;
  }
}

// One character at the cursor; no break check, no present.
void put_char(ConsoleState& c, uint8_t ch) {
  BiosState& b = bios();
  switch (ch) {
    case '\a':
      ring_bell();
      return;
    case '\b':
      if (b.cursor_col > c.win_left) --b.cursor_col;
      return;
    case '\n':
      line_feed(c);
      return;
    case '\r':
      b.cursor_col = c.win_left;
      return;
    default:
      break;
  }
  video().set(b.cursor_row, b.cursor_col, Cell{ch, c.attr});
  // The wrap comes as soon as the last column is filled, not with the next character, so writing
  // the window's bottom-right cell scrolls it at once.
  if (++b.cursor_col > c.win_right) {
    b.cursor_col = c.win_left;
    line_feed(c);
  }
}

void write_text(std::string_view text) {
  if (check_break()) return;  // the run is ending: nothing more is written
  ConsoleState& c = con();
  for (char ch : text) put_char(c, static_cast<uint8_t>(ch));
  present_soon();
}

// Pads on the left and never cuts: "42" in width 5 gets three spaces, while a width of 2 or less,
// even negative, leaves it as it is.
std::string right_aligned(std::string text, int width) {
  if (width > static_cast<int>(text.size())) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

void console_reset() {
  ConsoleState& c = layer().con;
  const VideoBuffer& v = video();
  c.ready = true;
  c.rows = v.rows();
  c.cols = v.cols();
  c.win_top = 0;
  c.win_left = 0;
  c.win_bottom = v.rows() - 1;
  c.win_right = v.cols() - 1;
  // The starting colours are those of the cell under the cursor, less the blink bit: 0x87 gives
  // 0x07.
  c.start_attr = v.cell(bios().cursor_row, bios().cursor_col).attr & 0x7F;
  c.attr = c.start_attr;
  c.pending_scan = -1;
}

// A size change resets only the window; the current attribute and a pending scan code survive it,
// unlike in console_reset.
void console_ensure_ready() {
  ConsoleState& c = layer().con;
  const VideoBuffer& v = video();
  if (!c.ready) {
    console_reset();
  } else if (c.rows != v.rows() || c.cols != v.cols()) {
    // The screen changed under the console: the window becomes the whole screen.
    c.rows = v.rows();
    c.cols = v.cols();
    c.win_top = c.win_left = 0;
    c.win_bottom = v.rows() - 1;
    c.win_right = v.cols() - 1;
  }
}

void con_window(int x1, int y1, int x2, int y2) {
  ConsoleState& c = con();
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > video().cols() || y2 > video().rows()) return;
  c.win_left = x1 - 1;
  c.win_top = y1 - 1;
  c.win_right = x2 - 1;
  c.win_bottom = y2 - 1;
  set_cursor(c.win_top, c.win_left);
}

void con_goto(int x, int y) {
  ConsoleState& c = con();
  if (x < 1 || y < 1 || x > c.win_right - c.win_left + 1 || y > c.win_bottom - c.win_top + 1)
    return;
  set_cursor(c.win_top + y - 1, c.win_left + x - 1);
}

int con_where_x() {
  return bios().cursor_col - con().win_left + 1;
}
int con_where_y() {
  return bios().cursor_row - con().win_top + 1;
}

void con_text_color(int color) {
  ConsoleState& c = con();
  // Keeps the background bits and replaces the rest. With attribute 0x17, colour 20 (0x14) gives
  // 0x10 | 0x04 | 0x80 = 0x94, blinking.
  c.attr = static_cast<uint8_t>((c.attr & 0x70) | (color & 0x0F) | ((color & 0xF0) ? 0x80 : 0));
}

void con_text_background(int color) {
  ConsoleState& c = con();
  // The mask 0x8F keeps blink and foreground; only the low three bits of the colour count, so 9
  // acts as 1.
  c.attr = static_cast<uint8_t>((c.attr & 0x8F) | ((color & 0x07) << 4));
}

void con_text_attr(uint8_t attr) {
  con().attr = attr;
}
void con_high_video() {
  con().attr |= 0x08;
}
uint8_t con_current_attr() {
  return con().attr;
}

void con_clear() {
  ConsoleState& c = con();
  video().fill(c.win_top, c.win_left, c.win_bottom, c.win_right, Cell{' ', c.attr});
  set_cursor(c.win_top, c.win_left);
  present_soon();
}

void con_clear_eol() {
  ConsoleState& c = con();
  video().fill(bios().cursor_row, bios().cursor_col, bios().cursor_row, c.win_right,
               Cell{' ', c.attr});
  present_soon();
}

void con_write(std::string_view cp437_text) {
  write_text(cp437_text);
}

void con_write_char(uint8_t ch) {
  char c = static_cast<char>(ch);
  write_text(std::string_view(&c, 1));
}

void con_write_int(long long value, int width) {
  write_text(right_aligned(std::to_string(value), width));
}

void con_write_real(double value, int width, int decimals) {
  // printf takes a negative precision as if none were given, which would print six decimals.
  if (decimals < 0) decimals = 0;
  // The first call only measures. The second writes into a string of that length, its terminator
  // landing on the string's own.
  int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<size_t>(std::max(n, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  write_text(right_aligned(std::move(text), width));
}

void con_newline() {
  write_text("\r\n");
}

std::string con_read_line() {
  std::string line;
  for (;;) {
    uint16_t key = read_key();
    // Extended keys have 0 here, so they match no branch below and are dropped.
    uint8_t ch = key & 0xFF;
    if (ch == '\r') break;
    if (ch == '\b') {
      if (!line.empty()) {
        line.pop_back();
        // "\b" only moves the cursor, so a space must overwrite the character before stepping back
        // again.
        con_write("\b \b");
      }
    } else if (ch == 27) {
      while (!line.empty()) {
        line.pop_back();
        con_write("\b \b");
      }
    } else if (ch >= 32) {
      line.push_back(static_cast<char>(ch));
      con_write_char(ch);
    }
  }
  con_newline();
  return line;
}

bool con_key_pressed() {
  check_break();
  return con().pending_scan >= 0 || key_ready();
}

int con_read_key() {
  ConsoleState& c = con();
  // The second half of an extended key comes before any new key. F1 (0x3B00) returns 0, then 0x3B
  // on the next call; con_key_pressed reports true in between.
  if (c.pending_scan >= 0) {
    int scan = c.pending_scan;
    c.pending_scan = -1;
    return scan;
  }
  uint16_t key = read_key();
  if ((key & 0xFF) == 0) {
    c.pending_scan = key >> 8;
    return 0;
  }
  return key & 0xFF;
}

void con_delay(int milliseconds) {
  // Shows what was written so far before the pause, even when the scaled delay is zero.
  present();
  const std::chrono::milliseconds scaled = scaled_delay(std::chrono::milliseconds(milliseconds));
  if (scaled.count() > 0) std::this_thread::sleep_for(scaled);
}

void con_text_mode(int mode, bool font8x8) {
  ConsoleState& c = con();
  // Saved because console_reset takes its colours from the cell under the cursor, which need not
  // hold the starting ones after the mode change.
  uint8_t start_attr = c.start_attr;
  set_video_mode(mode < 0 ? bios().video_mode : mode, font8x8);
  console_reset();
  c.start_attr = start_attr;
  c.attr = start_attr;
  con_clear();
}

int con_random(int n) {
  // The distribution needs a range that is not reversed, which n - 1 would break for n of 0 or
  // less.
  if (n <= 0) return 0;
  std::uniform_int_distribution<int> dist(0, n - 1);
  return dist(con().rng);
}

void con_randomize() {
  auto now = std::chrono::system_clock::now().time_since_epoch().count();
  // Folds the upper half of the clock value into the lower, so that the cut to 32 bits still
  // depends on both.
  con().rng.seed(static_cast<uint32_t>(now ^ (now >> 32)));
}

void con_seed(uint32_t seed) {
  con().rng.seed(seed);
}

std::string cp437_from_utf8(std::string_view utf8) {
  return screen_cells(utf8, ControlChars::kKept, MarkWidth::kOnePerCharacter);
}

}  // namespace screen
