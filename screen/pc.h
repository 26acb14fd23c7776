// The emulated PC of this process: video buffer, BIOS state, keyboard and the
// terminal that shows them. Programs call start() once, then use the console,
// the text-window kit, or the buffer directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/video.h"

namespace screen {

// How the buffer reaches the terminal.
//  - Inline: rows are written where the terminal's cursor is and scroll into its
//    scrollback (the lister's colour mode); the buffer has the terminal's size.
//  - FullScreen: 80x25 (or more rows with the 8x8 font) drawn from the top-left
//    corner of the main screen; only changed cells are sent; the last picture
//    stays after exit. Keys are read raw for the whole run.
enum class Presentation { Inline, FullScreen };

// Facts about the environment, passed in so that tests can set them.
struct PcConfig {
  Adapter adapter = Adapter::VgaColor;  // from DOSADAPTER, NO_COLOR
  bool adapter_given = false;           // DOSADAPTER named one
  std::optional<int> terminal_fd;       // controlling terminal, if any
  bool cursor_addressing = false;       // its terminfo entry can move the cursor
  // Inline only: nothing reaches the terminal (no mode, no query, no byte)
  // until show_inline(); keys can still be read (raw only while waiting).
  bool defer_inline = false;
};

// Reads DOSADAPTER and NO_COLOR, opens /dev/tty (when there is one) and asks
// its terminfo entry whether it can move the cursor.
PcConfig config_from_environment();

// Parses a DOSADAPTER value ("vga", "ega", "cga", "mda", "egamono", "vgamono",
// "mcga", "mcgamono", "herc", "hercplus", "incolor", "none"); nullopt if unknown.
std::optional<Adapter> parse_adapter(const std::string& name);

// Starts the PC for this process: sets up the buffer for the presentation,
// installs the terminal restore for every exit path (atexit, SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGTSTP), and for FullScreen clears the terminal and
// enters raw key mode. Inline, unless deferred, asks where the terminal's
// cursor is (the rows go there).
void start(Presentation presentation, const PcConfig& config = config_from_environment());

// For a program that runs until a key or Ctrl-C: starts the full screen when
// there is a terminal that can show it, else writes one line on standard
// error ("`program`: ...") and returns false; the program then ends at once
// with status 1, since nothing could ever stop it.
bool start_full_screen(std::string_view program);

// A deferred inline screen goes to the terminal from now on; with Ask the
// terminal is first asked where its cursor is (the reply is read whenever it
// comes, never as a key). Nothing without a terminal that can show a screen.
enum class CursorQuery { Ask, Skip };
void show_inline(CursorQuery query);

// True when a controlling terminal is open; without one nothing ever waits for a key.
bool has_terminal();
// True when that terminal can also show the screen (it can move the cursor):
// colour and full-screen output need it.
bool has_screen();
// The terminal's own size (rows, columns), or 25x80 without a terminal. A
// resize not yet taken is taken first.
int terminal_rows();
int terminal_cols();
// True when the terminal shows at least `rows` rows, after growing its window
// where the host lets a program do that (a Windows console).
bool terminal_has_rows(int rows);

// What resizes of the terminal changed since the last call. An inline screen
// follows the terminal: after a resize its buffer has the terminal's new size
// and holds the rows the terminal kept, the row the terminal's cursor is on
// staying the cursor's row; the rows moved up by `rows_moved_up` (negative:
// down) and the BIOS cursor with them.
struct InlineChange {
  bool resized = false;
  int rows_moved_up = 0;
};
InlineChange take_inline_change();

VideoBuffer& video();
BiosState& bios();

// Sends the changed cells to the terminal now.
void present();
// The whole screen was cleared: the terminal's screen is cleared too at the
// next present, whatever it showed before (the inline form's terminal may hold
// text the PC never wrote).
void clear_terminal();
// Presents when about 1/70 s has passed since the last present; cheap otherwise.
void present_soon();

// --- BIOS video services ---
// Video mode 2, 3 or 7, optionally with the 8x8 font (43 rows on EGA, 50 on VGA,
// 25 elsewhere); clears the buffer to attribute 0x07 and homes the cursor.
void set_video_mode(int mode, bool font8x8);
// Changes the number of text rows (25, 43 or 50) keeping the mode; the caller
// has decided that the adapter allows it. Clears nothing the PC would keep.
void set_text_rows(int rows);
void set_cursor(int row, int col);
void set_cursor_visible(bool visible);

// --- keyboard (BIOS services 00h/01h) ---
// True when a key is waiting; does not consume it. Polls the terminal.
bool key_ready();
// Waits for a key: low byte the character (0 for an extended key), high byte
// the scan code. Presents first. Without a terminal returns Enter (0x1C0D) at once.
uint16_t read_key();
// Empties the keyboard buffer.
void flush_keys();

// --- Ctrl-Break and the end of a run ---
// Ctrl-C typed (or SIGINT) is Ctrl-Break. At the next console output, key test
// or key wait the keyboard buffer is emptied, "^C" and a line break are
// written through the console and the terminal is restored; from then on
// break_taken() holds, nothing more reaches the terminal, key tests report a
// key and key waits return Enter at once, so that the program's loops and
// dialogues unwind to its run function, which ends with kBreakExitCode.
// (The inline presentation's SIGINT outside a key wait ends the process in
// the handler itself, "^C" shown, as install_signal_handlers says.)
constexpr int kBreakExitCode = 255;
// Takes a pending Ctrl-Break as described; true once one has been taken.
bool check_break();
bool break_taken();

// The end of every run, called once by the program's top level (never deeper):
// presents the last picture, puts the terminal cursor at the BIOS cursor,
// writes out standard output and restores the terminal. Returns the exit
// status: kBreakExitCode after a Ctrl-Break, kWriteErrorExitCode after a
// failed write, else `code`. A broken pipe ends the process quietly (by
// SIGPIPE on POSIX; on Windows, with kWriteErrorExitCode).
int finish_program(int code);

}  // namespace screen
