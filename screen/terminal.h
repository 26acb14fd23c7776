// The controlling terminal: raw key mode, the restore that runs on every exit
// path, size, cursor position query and reads that never block for long.
// Each host has its own backend behind these calls (screen/posix/,
// screen/win32/); `fd` names the terminal as the backend opened it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace screen {

// Opens /dev/tty for reading and writing, non-blocking; nullopt when the
// process has no controlling terminal.
std::optional<int> open_controlling_terminal();

// Remembers the terminal's modes as they are now, once per process, so that
// restore_terminal() can put them back. Later calls change nothing.
void remember_terminal_modes(int fd);

// Puts the remembered modes back when this process changed them, and shows the
// cursor and resets the attributes when it wrote anything to the terminal; a
// run that never touched the terminal leaves it alone (a background job is
// never stopped for it). Async-signal-safe.
void restore_terminal();

// Bytes that take the terminal's cursor to where the shell should go on
// (below the picture), written when a signal ends the process, before the
// modes are restored. Kept in the process, at most kMaxLeaveBytes; empty
// sends nothing. May be set at any time; a signal sees the old or the new
// bytes whole.
constexpr size_t kMaxLeaveBytes = 64;
void set_leave_bytes(std::string_view bytes);

// Raw key mode: no echo, no line editing, Ctrl-C as the byte 0x03, reads that
// return at once. Output processing is kept, so "\n" still starts a line.
// With `keep_interrupt`, Ctrl-C still raises SIGINT (the full-screen programs
// then never need to read the keyboard to see Ctrl-Break, and a key test can
// leave typed keys unread). The suspend character (Ctrl-Z) still suspends;
// the quit character is off.
bool set_raw_mode(int fd, bool keep_interrupt = false);

// True when the terminal has input waiting (or has hung up); reads nothing.
bool input_waiting(int fd);
// The remembered (cooked) modes again, keeping the cursor and attributes.
void set_cooked_mode(int fd);

// Raw mode for a scope (the inline presentation reads keys only inside one).
class RawModeGuard {
 public:
  explicit RawModeGuard(int fd) : fd_(fd), active_(set_raw_mode(fd)) {}
  ~RawModeGuard() {
    if (active_) set_cooked_mode(fd_);
  }
  RawModeGuard(const RawModeGuard&) = delete;
  RawModeGuard& operator=(const RawModeGuard&) = delete;

 private:
  int fd_;
  bool active_;
};

struct TerminalSize {
  int rows = 25;
  int cols = 80;
};
// The window size, or nullopt when the terminal does not report one.
std::optional<TerminalSize> query_terminal_size(int fd);
// Makes the window at least `rows` rows tall when the host lets a program do
// so, and flags the change as a resize; false when it cannot. A terminal's
// window is its user's to size (POSIX: always false); a console's can grow
// up to the largest window its screen allows.
bool grow_terminal_rows(int fd, int rows);

// Writes all of `bytes`, waiting while the terminal is busy; false on an error.
bool write_all(int fd, std::string_view bytes);
// Writes what the terminal takes now; the count written, or nullopt on an error.
std::optional<size_t> write_some(int fd, std::string_view bytes);

// Appends what can be read within `timeout_ms` (0: only what is there, -1: wait
// for something). Returns false when the terminal is gone (hang-up or error).
bool read_available(int fd, std::string& out, int timeout_ms);

// Sends the cursor position query (ESC [6n); the key decoder reads the reply
// whenever it comes. False when the terminal cannot be written.
bool request_cursor_position(int fd);

// Signal handling for the whole process. Every handler restarts interrupted
// system calls, so no signal cuts output short.
//  - SIGTERM, SIGHUP, SIGQUIT: restore the terminal, then end by the signal.
//  - SIGTSTP (Ctrl-Z): restore the terminal and stop; when continued, put the
//    modes the program had back and raise the resumed flag (redraw).
//  - SIGWINCH, SIGINT: set the flags below (unless `sigint_exits`, when SIGINT
//    restores, writes "^C" and a line break to the terminal and ends with 255).
void install_signal_handlers(bool sigint_exits);
void set_sigint_exits(bool sigint_exits);
// Takes (and clears) the flags the handlers set.
bool take_resize_flag();
bool take_interrupt_flag();
bool take_resumed_flag();

}  // namespace screen
