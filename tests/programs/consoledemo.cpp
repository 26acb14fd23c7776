// A small full-screen program that drives the console and the text-window kit
// in known ways, so that end-to-end tests can check what a terminal shows.
//
//   consoledemo colors     attributes at known cells, console windows, a frame
//   consoledemo window     a kit window over a filled screen, closed again
//   consoledemo keys       key codes as read, until "q"
//   consoledemo line       one echoed input line
//   consoledemo break      counts until Ctrl-C
//   consoledemo exitcode N ends through the screen's exit path with code N
//   consoledemo return N   returns N from main
//
// Each mode that waits for keys also works without a terminal, where every
// key wait goes on at once; results then go to standard output as well.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/kit.h"
#include "screen/pc.h"

namespace {

// Writes a result line to standard output when it is not the terminal, where
// it would land in the middle of the picture.
void report(const std::string& line) {
  if (isatty(STDOUT_FILENO)) return;
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

int colors() {
  screen::VideoBuffer& video = screen::video();
  // Row 0: one cell per colour rule, written straight into the buffer.
  const screen::Cell row0[] = {
      {'A', 0x01},   // blue
      {'B', 0x06},   // brown
      {'C', 0x0E},   // yellow: bright brown
      {'D', 0x1F},   // bright white on blue
      {'E', 0x8C},   // blinking bright red
      {'F', 0x47},   // light grey on red
      {0x01, 0x07},  // smiley glyph
      {0xB3, 0x07},  // single vertical frame line
      {'G', 0x35},   // magenta on cyan
      {'H', 0x70},   // black on light grey
  };
  int col = 0;
  for (const screen::Cell& cell : row0) video.set(0, col++, cell);
  // Row 1 through the raw bytes, as programs poke video memory.
  uint8_t* row1 = video.bytes() + video.stride();
  row1[0] = 'X';
  row1[1] = 0x2A;
  row1[2] = 'Y';
  row1[3] = 0x2A;

  // A four-row window written past its last row scrolls inside itself.
  screen::con_window(11, 5, 30, 8);
  screen::con_text_background(1);
  screen::con_text_color(14);
  screen::con_clear();
  for (int i = 1; i <= 5; ++i) {
    screen::con_write("line ");
    screen::con_write_int(i);
    if (i < 5) screen::con_newline();
  }
  // A narrow window wraps at its right edge.
  screen::con_window(41, 5, 50, 6);
  screen::con_text_attr(0x2F);
  screen::con_write("ABCDEFGHIJKLMN");
  // Colour values above 15 blink; high video brightens; numbers in fields.
  screen::con_window(1, 10, 80, 10);
  screen::con_text_background(0);
  screen::con_text_color(16 + 14);
  screen::con_write("Blink");
  screen::con_text_color(4);
  screen::con_high_video();
  screen::con_write("High");
  screen::con_text_attr(0x07);
  screen::con_write_int(42, 5);
  screen::con_write_real(3.14159, 8, 3);

  screen::scr_box(11, 40, 14, 60, 0, 0x1E);
  screen::scr_put_text(16, 0, 0x4F, "Kit text");
  screen::scr_put_text(17, 0, 0x07, screen::cp437_from_utf8("░▒▓█ äö"));

  screen::con_window(1, 1, 80, 25);
  screen::con_goto(1, 20);
  screen::con_write("READY");
  report("colors done");
  screen::read_key();
  return 0;
}

int window() {
  screen::VideoBuffer& video = screen::video();
  for (int r = 0; r < video.rows(); ++r) {
    for (int c = 0; c < video.cols(); ++c) {
      auto ch = static_cast<uint8_t>('A' + (r + c) % 26);
      auto attr = static_cast<uint8_t>(((r % 7) + 1) | ((c % 8) << 4));
      video.set(r, c, {ch, attr});
    }
  }
  screen::read_key();
  if (screen::scr_window_open(5, 10, 12, 50, 0, 0x1F, 0x17) == 0) {
    report("window: open failed");
    return 2;
  }
  screen::scr_window_centre(2, 0x1E, "Press a key");
  int key = screen::scr_window_getkey();
  screen::scr_window_close();
  screen::read_key();
  report("window: " + std::to_string(key));
  return 0;
}

int keys() {
  screen::con_write("Keys:");
  screen::con_newline();
  std::string codes;
  for (;;) {
    int key = screen::con_read_key();
    screen::con_write_int(key);
    screen::con_write(" ");
    codes += (codes.empty() ? "" : " ") + std::to_string(key);
    if (key == 'q' || !screen::has_terminal() || screen::break_taken()) break;
  }
  report("keys: " + codes);
  return 0;
}

int line() {
  screen::con_write("Name: ");
  std::string text = screen::con_read_line();  // Enter ends the line, echoed
  screen::con_write("Got [" + text + "]");
  report("line: [" + text + "]");
  return 0;
}

int count_until_break() {
  screen::con_write("Counting:");
  screen::con_newline();
  screen::present();  // the heading reaches the terminal before it scrolls away
  // Ctrl-Break ends the count; main ends the run.
  for (long long n = 0; !screen::break_taken(); ++n) {
    screen::con_write_int(n);
    screen::con_write(" ");
  }
  return 0;
}

bool parse_int(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int usage() {
  std::fputs("usage: consoledemo colors|window|keys|line|break|exitcode N|return N\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string_view mode = argv[1];
  int code = 0;
  if ((mode == "exitcode" || mode == "return") && (argc < 3 || !parse_int(argv[2], code))) {
    return usage();
  }
  if (mode != "colors" && mode != "window" && mode != "keys" && mode != "line" && mode != "break" &&
      mode != "exitcode" && mode != "return") {
    return usage();
  }

  screen::start(screen::Presentation::FullScreen);
  if (mode == "colors") code = colors();
  if (mode == "window") code = window();
  if (mode == "keys") code = keys();
  if (mode == "line") code = line();
  if (mode == "break") code = count_until_break();
  if (mode == "return") {
    screen::con_write("Returning");
    return code;  // the terminal is restored on the way out of the process
  }
  if (mode == "exitcode") screen::con_write("Exiting");
  return screen::finish_program(code);
}
