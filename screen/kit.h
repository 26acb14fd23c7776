// The text-window kit: video initialisation, adapter type, line switching,
// text output, frames, windows that save and restore what they cover, and key
// choice. Rows and columns count from 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

// The kit's video record.
struct ScreenInfo {
  uint16_t video_segment = 0xB800;
  uint8_t adapter = 11;
  int rows = 25;
  int cols = 80;
  bool mono = false;
  bool mono_mapping = false;
  bool snow_check = false;
  bool bios_output = false;
};

ScreenInfo& scr_info();

// Fills ScreenInfo from the BIOS state; returns the adapter code.
int scr_video_init();
// The adapter code alone.
int scr_adapter_type();
// Writes the text in place at (row, column); the cursor does not move. With
// mono mapping, backgrounds 2, 3, 6 and 7 show black on white, others white on
// black, keeping intensity and blink.
void scr_put_text(int row, int col, uint8_t attr, std::string_view cp437_text);
// 0 when the screen now has n lines; 1 when the adapter cannot show them (43
// needs EGA, 50 needs VGA, and here also a terminal with that many rows); 2 for
// any n other than 25, 43 and 50.
int scr_set_lines(int n);
// Blanks the whole screen in the attribute under the cursor; cursor to 0, 0.
void scr_clear();
// A frame in style 0-5 (single, double, single/double mixes, half blocks, blanks).
void scr_box(int top, int left, int bottom, int right, int style, uint8_t attr);
// One cell in place; the cursor does not move.
void scr_put_char(int row, int col, uint8_t attr, uint8_t ch);
// Waits for a key whose upper-case form is in `valid_keys`, echoes it through
// character output and returns it upper-cased; Esc gives 0; Enter gives the
// default (upper-cased) when it is not 0.
int scr_get_choice(std::string_view valid_keys, int default_key);
// Saves the rectangle, draws the frame (none for style 5), blanks the inside
// and makes the window active; returns a nonzero handle, or 0 for a bad style,
// a rectangle too small or no memory.
int scr_window_open(int top, int left, int bottom, int right, int style, uint8_t frame_attr,
                    uint8_t inside_attr);
// Writes the text centred on inside row `row` of the active window.
void scr_window_centre(int row, uint8_t attr, std::string_view cp437_text);
// Waits for a key; 32-126 is echoed at the window's cursor; returns the
// character code, or for an extended key the whole key (scan code << 8).
int scr_window_getkey();
// Restores the saved rectangle; the previous window becomes active again.
void scr_window_close();

}  // namespace screen
