/*
 * Text, frames and windows are written as cells straight into the in-memory screen, and
 * present_soon then sends the changes to the terminal when a frame is due. Open windows form a
 * stack in the shared KitState: opening one saves the cells it covers and pushes it, centred text
 * and key echo go to the top one, and closing pops it and puts the cells back. start() resets that
 * state, so scr_video_init has to run after it for mono mapping to follow the adapter. Key waits
 * go through read_key, which presents pending changes before it blocks.
 */
#include "screen/kit.h"

#include <cctype>
#include <new>

#include "screen/layer_state.h"
#include "screen/pc.h"

namespace screen {
namespace {

// Frame characters of the styles, in the order top-left, top, top-right,
// left, right, bottom-left, bottom, bottom-right (code page 437).
constexpr uint8_t kFrames[6][8] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},  // ┌─┐││└─┘
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},  // ╔═╗║║╚═╝
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},  // ╓─╖║║╙─╜
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},  // ╒═╕││╘═╛
    {0xDC, 0xDC, 0xDC, 0xDD, 0xDE, 0xDF, 0xDF, 0xDF},  // ▄▄▄▌▐▀▀▀
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
};
// Also the highest valid index into kFrames. scr_box draws this style as blanks, while
// scr_window_open gives it an inset of 0 and draws no frame.
constexpr int kNoFrameStyle = 5;

KitState& kit() {
  return layer().kit;
}

// The attribute as the kit writes it: with mono mapping, light backgrounds
// (2, 3, 6, 7) become black on white and the rest white on black, keeping
// intensity and blink; dark grey (which a monochrome screen cannot show)
// becomes normal.
uint8_t kit_attr(uint8_t attr) {
  if (!kit().info.mono_mapping) return attr;
  int bg = (attr >> 4) & 0x07;
  bool light = bg == 2 || bg == 3 || bg == 6 || bg == 7;
  uint8_t mapped = light ? 0x70 : 0x07;
  // Low nibble 8 is dark grey and gets no intensity bit. For example, 0x1E (yellow on blue)
  // becomes 0x0F, 0x38 becomes 0x70 and 0x9C becomes 0x8F.
  if ((attr & 0x08) && (attr & 0x0F) != 0x08) mapped |= 0x08;
  return static_cast<uint8_t>(mapped | (attr & 0x80));
}

void put(int row, int col, uint8_t attr, uint8_t ch) {
  video().set(row, col, Cell{ch, attr});
}

// The style indexes kFrames unchecked, so callers must have limited it to 0-5, and the attribute
// must already be mapped. When top equals bottom, the bottom characters overwrite the top ones.
void draw_frame(int top, int left, int bottom, int right, int style, uint8_t attr) {
  const uint8_t* f = kFrames[style];
  for (int c = left + 1; c < right; ++c) {
    put(top, c, attr, f[1]);
    put(bottom, c, attr, f[6]);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, attr, f[3]);
    put(r, right, attr, f[4]);
  }
  put(top, left, attr, f[0]);
  put(top, right, attr, f[2]);
  put(bottom, left, attr, f[5]);
  put(bottom, right, attr, f[7]);
}

// The four inside edges are inclusive, so a width or height is the difference plus 1.
int inside_top(const KitWindow& w) {
  return w.top + w.inset;
}
int inside_left(const KitWindow& w) {
  return w.left + w.inset;
}
int inside_bottom(const KitWindow& w) {
  return w.bottom - w.inset;
}
int inside_right(const KitWindow& w) {
  return w.right - w.inset;
}

}  // namespace

ScreenInfo& scr_info() {
  return kit().info;
}

int scr_video_init() {
  ScreenInfo& info = kit().info;
  const BiosState& b = bios();
  info.video_segment = b.video_segment();
  info.adapter = static_cast<uint8_t>(b.adapter);
  int rows = video().rows();
  // Other heights, such as a 40-row inline screen, are recorded as 25, while video() keeps its
  // real size.
  info.rows = (rows == 25 || rows == 43 || rows == 50 || rows == 60) ? rows : 25;
  info.cols = video().cols();
  info.mono = b.monochrome();
  info.mono_mapping = b.monochrome();
  info.snow_check = false;
  info.bios_output = false;
  return info.adapter;
}

int scr_adapter_type() {
  return static_cast<int>(bios().adapter);
}

void scr_put_text(int row, int col, uint8_t attr, std::string_view cp437_text) {
  uint8_t a = kit_attr(attr);
  for (char ch : cp437_text) put(row, col++, a, static_cast<uint8_t>(ch));
  present_soon();
}

int scr_set_lines(int n) {
  if (n != 25 && n != 43 && n != 50) return 2;
  int code = scr_adapter_type();
  // The codes are matched exactly: adapter 11 can have 50 lines, yet asking it for 43 gives 1.
  if (n == 43 && !(code == 2 || code == 9)) return 1;
  if (n == 50 && !(code == 4 || code == 11)) return 1;
  // The terminal is the monitor: it must have the rows to show.
  if (n != 25 && !terminal_has_rows(n)) return 1;
  // The rows a smaller mode gives up keep their last picture on the terminal:
  // changes not yet shown there (a prompt just blanked) go out first.
  present();
  // Cells that fit both sizes are kept and the cursor is pulled up to the last row: going from 50
  // lines to 25, row 40 becomes 24.
  set_text_rows(n);
  kit().info.rows = n;
  return 0;
}

void scr_clear() {
  const BiosState& b = bios();
  uint8_t attr = video().cell(b.cursor_row, b.cursor_col).attr;
  video().fill(0, 0, video().rows() - 1, video().cols() - 1, Cell{' ', attr});
  set_cursor(0, 0);
  present_soon();
}

void scr_box(int top, int left, int bottom, int right, int style, uint8_t attr) {
  if (style < 0 || style > kNoFrameStyle || top > bottom || left > right) return;
  draw_frame(top, left, bottom, right, style, kit_attr(attr));
  present_soon();
}

void scr_put_char(int row, int col, uint8_t attr, uint8_t ch) {
  put(row, col, kit_attr(attr), ch);
  present_soon();
}

int scr_get_choice(std::string_view valid_keys, int default_key) {
  for (;;) {
    uint16_t key = read_key();
    int ch = key & 0xFF;
    if (ch == 27) return 0;
    if (ch == '\r') {
      if (default_key != 0) return std::toupper(default_key);
      // Nobody can type: the answer that changes nothing.
      if (!has_terminal()) return 0;
      continue;
    }
    // An extended key has a zero low byte and can never be a choice.
    if (ch == 0) continue;
    int upper = std::toupper(ch);
    // Just the upper-case form is looked up, so valid_keys must hold capitals: with "YN", a typed
    // y is echoed as y and returned as Y.
    if (valid_keys.find(static_cast<char>(upper)) != std::string_view::npos) {
      tty_write_char(static_cast<uint8_t>(ch));
      return upper;
    }
  }
}

int scr_window_open(int top, int left, int bottom, int right, int style, uint8_t frame_attr,
                    uint8_t inside_attr) {
  if (style < 0 || style > kNoFrameStyle) return 0;
  int inset = style == kNoFrameStyle ? 0 : 1;
  if (top < 0 || left < 0 || bottom >= video().rows() || right >= video().cols()) return 0;
  // A framed window needs at least 3 rows and 3 columns to leave one inside cell; without a frame
  // a single cell will do.
  if (bottom - top < 2 * inset || right - left < 2 * inset) return 0;
  KitWindow w;
  w.top = top;
  w.left = left;
  w.bottom = bottom;
  w.right = right;
  w.inset = inset;
  w.inside_attr = kit_attr(inside_attr);
  w.saved_cursor_row = bios().cursor_row;
  w.saved_cursor_col = bios().cursor_col;
  // Both vectors get their room before the screen is touched, so running out of memory returns 0
  // with nothing drawn, and the later push_back calls need no allocation.
  try {
    w.saved.reserve(static_cast<size_t>(bottom - top + 1) * (right - left + 1));
    kit().windows.reserve(kit().windows.size() + 1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) w.saved.push_back(video().cell(r, c));
  }
  if (inset) draw_frame(top, left, bottom, right, style, kit_attr(frame_attr));
  video().fill(inside_top(w), inside_left(w), inside_bottom(w), inside_right(w),
               Cell{' ', w.inside_attr});
  set_cursor(inside_top(w), inside_left(w));
  kit().windows.push_back(std::move(w));
  present_soon();
  // The handle is the stack depth, so a number is used again once its window has closed.
  return static_cast<int>(kit().windows.size());
}

void scr_window_centre(int row, uint8_t attr, std::string_view cp437_text) {
  if (kit().windows.empty()) return;
  const KitWindow& w = kit().windows.back();
  int width = inside_right(w) - inside_left(w) + 1;
  int r = inside_top(w) + row;
  if (row < 0 || r > inside_bottom(w)) return;
  int len = static_cast<int>(cp437_text.size());
  // The halves are rounded separately: width 10 and length 5 start at column 3. Length 14 starts
  // at -2, and the loop drops two characters at each end.
  int start = width / 2 - len / 2;
  uint8_t a = kit_attr(attr);
  for (int i = 0; i < len; ++i) {
    int c = start + i;
    if (c < 0 || c >= width) continue;  // clipped to the inside
    put(r, inside_left(w) + c, a, static_cast<uint8_t>(cp437_text[i]));
  }
  present_soon();
}

int scr_window_getkey() {
  uint16_t key = read_key();
  int ch = key & 0xFF;
  if (ch >= 32 && ch <= 126 && !kit().windows.empty()) {
    KitWindow& w = kit().windows.back();
    int width = inside_right(w) - inside_left(w) + 1;
    int height = inside_bottom(w) - inside_top(w) + 1;
    put(inside_top(w) + w.cursor_row, inside_left(w) + w.cursor_col, w.inside_attr,
        static_cast<uint8_t>(ch));
    // Past the last column the echo wraps to the next inside row; past the last row the inside
    // alone scrolls, and the cursor stays on that row.
    if (++w.cursor_col >= width) {
      w.cursor_col = 0;
      if (++w.cursor_row >= height) {
        w.cursor_row = height - 1;
        video().scroll_up(inside_top(w), inside_left(w), inside_bottom(w), inside_right(w), 1,
                          w.inside_attr);
      }
    }
    set_cursor(inside_top(w) + w.cursor_row, inside_left(w) + w.cursor_col);
    present_soon();
  }
  return ch != 0 ? ch : key;
}

void scr_window_close() {
  if (kit().windows.empty()) return;
  KitWindow w = std::move(kit().windows.back());
  kit().windows.pop_back();
  size_t i = 0;
  for (int r = w.top; r <= w.bottom; ++r) {
    // The cells come back in the row-by-row order in which scr_window_open saved them.
    for (int c = w.left; c <= w.right; ++c) video().set(r, c, w.saved[i++]);
  }
  set_cursor(w.saved_cursor_row, w.saved_cursor_col);
  present_soon();
}

void tty_write_char(uint8_t ch) {
  BiosState& b = bios();
  VideoBuffer& v = video();
  auto new_line = [&] {
    if (++b.cursor_row >= v.rows()) {
      b.cursor_row = v.rows() - 1;
      // The blank row takes the attribute found at the cursor on the last row before the scroll
      // moves it.
      v.scroll_up(0, 0, v.rows() - 1, v.cols() - 1, 1, v.cell(b.cursor_row, b.cursor_col).attr);
    }
  };
  switch (ch) {
    case '\r':
      b.cursor_col = 0;
      break;
    case '\n':
      new_line();
      break;
    case '\b':
      // Backspace erases nothing and stops at column 0.
      if (b.cursor_col > 0) --b.cursor_col;
      break;
    case '\a':
      ring_bell();
      break;
    default:
      v.set(b.cursor_row, b.cursor_col, Cell{ch, v.cell(b.cursor_row, b.cursor_col).attr});
      // The wrap happens as soon as the last column is written, so a character in the bottom right
      // corner scrolls the screen at once.
      if (++b.cursor_col >= v.cols()) {
        b.cursor_col = 0;
        new_line();
      }
  }
  present_soon();
}

}  // namespace screen
