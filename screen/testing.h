// Hooks for unit tests of code that uses the screen layer without a terminal.
#pragma once

#include <cstdint>

#include "screen/video.h"

namespace screen {

// A fresh layer without a terminal: the given adapter, video mode 7 for the
// monochrome ones, an 80x25 buffer, the console and kit at their start.
void reset_for_tests(Adapter adapter = Adapter::VgaColor);

// Pretends the terminal has this size (scr_set_lines asks it).
void set_terminal_size_for_tests(int rows, int cols);

// Puts a key into the keyboard buffer, as if typed.
void push_key_for_tests(uint16_t key);

}  // namespace screen
