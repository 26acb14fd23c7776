// The screen layer's run state: one struct for the process, shared by the
// PC, the console and the kit (internal header).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "screen/key_decoder.h"
#include "screen/kit.h"
#include "screen/pc.h"
#include "screen/presenter.h"
#include "screen/video.h"

namespace screen {

using Clock = std::chrono::steady_clock;

// The terminal's cursor, 0-based, as a cursor position reply gave it.
struct CursorPosition {
  int row = 0;
  int col = 0;
};

struct PcState {
  bool started = false;
  bool finished = false;  // the terminal has been given back
  Presentation presentation = Presentation::FullScreen;
  int fd = -1;            // controlling terminal, -1 without one (or once it hung up)
  bool drawable = false;  // the terminal can show the screen (it moves the cursor)
  bool shown = false;     // the screen goes to the terminal (inline: once shown)
  bool located = false;   // the BIOS cursor is where the terminal's cursor is
  bool raw = false;
  int term_rows = 25;
  int term_cols = 80;
  bool resized = false;   // a resize since the last take_inline_change
  int rows_moved_up = 0;  // how far the inline rows moved since then
  VideoBuffer video;
  BiosState bios;
  Presenter presenter;
  KeyDecoder decoder;
  std::deque<uint16_t> keys;
  bool break_pending = false;
  bool in_break = false;
  bool broken = false;                          // a Ctrl-Break was taken: the run is ending
  std::optional<CursorPosition> cursor_report;  // the last cursor position reply
  Clock::time_point last_present{};
  Clock::time_point last_poll{};
  Clock::time_point pending_since{};
  std::string frame_bytes;  // rendered and not yet taken by the terminal
};

struct ConsoleState {
  bool ready = false;
  int rows = 0;  // geometry the window was set for
  int cols = 0;
  int win_top = 0;  // 0-based, inclusive
  int win_left = 0;
  int win_bottom = 24;
  int win_right = 79;
  uint8_t attr = 0x07;
  uint8_t start_attr = 0x07;
  int pending_scan = -1;  // second code of an extended key for con_read_key
  std::mt19937 rng{0x2545F491u};
};

struct KitWindow {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int inset = 1;  // frame width: 1, or 0 for a window without a frame
  uint8_t inside_attr = 0x07;
  int cursor_row = 0;  // inside the window, 0-based
  int cursor_col = 0;
  int saved_cursor_row = 0;
  int saved_cursor_col = 0;
  std::vector<Cell> saved;
};

struct KitState {
  ScreenInfo info;
  std::vector<KitWindow> windows;
};

struct LayerState {
  PcState pc;
  ConsoleState con;
  KitState kit;
};

LayerState& layer();

// Sets up the console's window and colours for the current screen, if not yet
// done or the screen's geometry changed.
void console_ensure_ready();
// Console state back to its starting values for the current screen.
void console_reset();

// Sounds the terminal's bell (nothing without a terminal).
void ring_bell();

// DOS character output (teletype): the character at the BIOS cursor keeping
// the cell's attribute, wrapping at the screen's edge and scrolling the whole
// screen below its last row.
void tty_write_char(uint8_t ch);

}  // namespace screen
