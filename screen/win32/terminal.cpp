// The terminal on Windows, as far as runs without one need it. No console is
// opened yet, so every program takes its paths for a run without a terminal:
// plain output, no key waits, and a full-screen program reports that it
// needs a terminal and ends.
// FIXME: the console backend (the console's own cells, keys from its input
// records, a control handler for Ctrl-C and Ctrl-Break, its modes restored on
// every exit) is still to come; until then these calls find no terminal.
#include "screen/terminal.h"

namespace screen {

std::optional<int> open_controlling_terminal() {
  return std::nullopt;
}

void remember_terminal_modes(int) {}
void restore_terminal() {}
void set_leave_bytes(std::string_view) {}

bool set_raw_mode(int, bool) {
  return false;
}
bool input_waiting(int) {
  return false;
}
void set_cooked_mode(int) {}

std::optional<TerminalSize> query_terminal_size(int) {
  return std::nullopt;
}

bool write_all(int, std::string_view) {
  return false;
}
std::optional<size_t> write_some(int, std::string_view) {
  return std::nullopt;
}

// No terminal: it counts as gone, so that nothing waits for its keys.
bool read_available(int, std::string&, int) {
  return false;
}

bool request_cursor_position(int) {
  return false;
}

void install_signal_handlers(bool) {}
void set_sigint_exits(bool) {}
bool take_resize_flag() {
  return false;
}
bool take_interrupt_flag() {
  return false;
}
bool take_resumed_flag() {
  return false;
}

}  // namespace screen
