// PC text attributes as terminal graphic renditions (SGR).
#pragma once

#include <cstdint>
#include <string>

namespace screen {

// Colour shows the attribute's colours; Mono shows it as a monochrome
// adapter does (intensity, underline, reverse, blink, or nothing at all).
enum class RenderMode { Colour, Mono };

// The ANSI colour index (0-7) of a PC colour 0-7: PC order is BGR, ANSI is RGB.
int ansi_colour(int pc_colour);

// True when the attribute shows no character at all (monochrome 0x00 and its
// blinking form), so the cell is drawn as a blank.
bool attr_hidden(uint8_t attr, RenderMode mode);

// Appends the SGR sequence that changes the rendition from `from` (or from an
// unknown state when `from` is negative) to `to`. Appends nothing when both
// show the same.
void append_sgr(std::string& out, int from, uint8_t to, RenderMode mode);

}  // namespace screen
