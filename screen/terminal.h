// The controlling terminal: raw key mode, the restore that runs on every exit
// path, size, cursor position query and reads that never block for long.
#pragma once

#include <termios.h>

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

// Puts the remembered modes back, shows the cursor and resets the attributes.
// Async-signal-safe; does nothing when no modes were remembered.
void restore_terminal();

// Raw key mode: no echo, no line editing, Ctrl-C as the byte 0x03, reads that
// return at once. Output processing is kept, so "\n" still starts a line.
// With `keep_interrupt`, Ctrl-C still raises SIGINT (the full-screen programs
// then never need to read the keyboard to see Ctrl-Break, and a key test can
// leave typed keys unread); quit and suspend characters stay off.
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

// Writes all of `bytes`, waiting while the terminal is busy; false on an error.
bool write_all(int fd, std::string_view bytes);
// Writes what the terminal takes now; the count written, or nullopt on an error.
std::optional<size_t> write_some(int fd, std::string_view bytes);

// Appends what can be read within `timeout_ms` (0: only what is there, -1: wait
// for something). Returns false when the terminal is gone (hang-up or error).
bool read_available(int fd, std::string& out, int timeout_ms);

// Asks for the cursor position (ESC [6n) and waits up to `timeout_ms` for the
// answer. Other bytes that arrive meanwhile (type-ahead) go to `other`.
// Returns the 0-based row and column. The terminal must be in raw mode.
struct CursorPosition {
  int row = 0;
  int col = 0;
};
std::optional<CursorPosition> query_cursor_position(int fd, std::string& other, int timeout_ms);

// Signal handling for the whole process: SIGTERM and SIGHUP restore the
// terminal and end the process by the signal; SIGWINCH and SIGINT only set the
// flags below (unless `sigint_exits`, when SIGINT restores, writes "^C" and a
// line break to the terminal and ends with 255).
void install_signal_handlers(bool sigint_exits);
void set_sigint_exits(bool sigint_exits);
// Takes (and clears) the flags the handlers set.
bool take_resize_flag();
bool take_interrupt_flag();

}  // namespace screen
