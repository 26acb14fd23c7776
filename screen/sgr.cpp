/*
 * Builds the escape sequences that take a terminal from one PC attribute byte to another. Colour
 * mode compares the bytes field by field, while monochrome mode first reduces both to a look and
 * compares those. No state is kept here, so the caller must pass the attribute in force, or a
 * negative value.
 */
#include "screen/sgr.h"

namespace screen {
namespace {

// Swaps bits 0 and 2: blue 1 becomes 4, while 2 (green) stays.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct MonoLook {
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const MonoLook&, const MonoLook&) = default;
};

MonoLook mono_look(uint8_t attr) {
  MonoLook look;
  int fg = attr & 0x07;
  int bg = (attr >> 4) & 0x07;
  look.blink = (attr & 0x80) != 0;
  // Intensity is dropped in reverse, so 0x78 looks like 0x70.
  if (bg == 7 && fg == 0) {
    look.reverse = true;
  } else {
    look.underline = fg == 1 && bg == 0;
    look.bold = (attr & 0x08) != 0;
  }
  return look;
}

void append_fg(std::string& out, uint8_t attr) {
  int fg = attr & 0x0F;
  out += std::to_string(fg < 8 ? 30 + kPcToAnsi[fg] : 90 + kPcToAnsi[fg - 8]);
}

void append_bg(std::string& out, uint8_t attr) {
  out += std::to_string(40 + kPcToAnsi[(attr >> 4) & 0x07]);
}

void append_mono(std::string& out, int from, uint8_t to) {
  MonoLook look = mono_look(to);
  // Different bytes can share a look: 0x02 and 0x07 are both plain, so nothing is sent.
  if (from >= 0 && mono_look(static_cast<uint8_t>(from)) == look) return;
  // The monochrome looks combine freely, so each change starts from a reset.
  out += "\x1b[0";
  if (look.bold) out += ";1";
  if (look.underline) out += ";4";
  if (look.blink) out += ";5";
  if (look.reverse) out += ";7";
  out += 'm';
}

}  // namespace

int ansi_colour(int pc_colour) {
  return kPcToAnsi[pc_colour & 7];
}

bool attr_hidden(uint8_t attr, RenderMode mode) {
  return mode == RenderMode::Mono && (attr & 0x7F) == 0;
}

void append_sgr(std::string& out, int from, uint8_t to, RenderMode mode) {
  if (mode == RenderMode::Mono) {
    append_mono(out, from, to);
    return;
  }
  // Past this check at least one mask below differs, which matters because an empty ESC[m would
  // reset everything.
  if (from == to) return;
  // Foreground, background and blink are independent renditions, so only the
  // parts that change are sent.
  out += "\x1b[";
  // The reset clears whatever was left on: 0x1E gives ESC[0;93;44m.
  if (from < 0) {
    out += "0;";
    append_fg(out, to);
    out += ';';
    append_bg(out, to);
    if (to & 0x80) out += ";5";
  } else {
    bool first = true;
    auto sep = [&] {
      if (!first) out += ';';
      first = false;
    };
    if ((from & 0x0F) != (to & 0x0F)) sep(), append_fg(out, to);
    if ((from & 0x70) != (to & 0x70)) sep(), append_bg(out, to);
    if ((from & 0x80) != (to & 0x80)) sep(), out += (to & 0x80) ? "5" : "25";
  }
  out += 'm';
}

}  // namespace screen
