// Menu lines of the setup program, written straight into the video buffer.
// Where a line meets a line already on the screen, the cell becomes the
// junction character that carries the arms of both.
#pragma once

#include <cstdint>

namespace tarnsetup {

enum class LineDirection : uint8_t { Horizontal, Vertical };
enum class LineWeight : uint8_t { Single, Double };
// Which cell of a line is being written: its arms differ (a horizontal line
// adds only a right arm at its first cell, left and right in the middle, only
// a left arm at its last; a vertical one down, up and down, up).
enum class LinePart : uint8_t { First, Middle, Last };

// The character that a cell holding `current` takes when the line passes it:
// the plain line character when `current` is no box-drawing character (codes
// 179-218), else the junction with the arms of `current` and the line's.
uint8_t line_cell_char(uint8_t current, LinePart part, LineDirection direction, LineWeight weight);

// Draws `length` cells from (column, row), both counting from 1, rightwards or
// downwards, in `attr` (junction cells take it too). Cells beyond the screen
// are left out.
void draw_line(int column, int row, int length, LineDirection direction, LineWeight weight,
               uint8_t attr);

}  // namespace tarnsetup
