// The terminal on Windows is the console the program's standard input and
// output belong to. Its modes are saved when first seen and restored on every
// end the layer knows (a normal end, an error, Ctrl-C and Ctrl-Break through
// a console control handler, a closed window). Keys are read as key records
// and handed on as the bytes a terminal sends for them; the screen's bytes
// are carried out in the console's cells (ConsoleOutput). A run without a
// console (a pipe, a file) finds no terminal, as on POSIX.
#include "screen/terminal.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "screen/win32/console_keys.h"
#include "screen/win32/console_output.h"

namespace screen {
namespace {

// The descriptor the shared code holds for the console; it is never passed to
// the C library.
constexpr int kConsoleFd = 1000;

struct ConsoleState {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  DWORD saved_in = 0;
  DWORD saved_out = 0;
  WORD saved_attributes = 0x07;
  std::optional<ConsoleOutput> output;
  // The control handler runs on a thread of its own: output and the restore
  // are one at a time.
  std::recursive_mutex lock;
  std::string replies;  // answers to cursor queries, read as input
  std::string leave;
  std::atomic<bool> armed{false};
  std::atomic<bool> raw_active{false};
  std::atomic<bool> wrote{false};
  std::atomic<bool> sigint_exits{false};
  std::atomic<bool> resized{false};
  std::atomic<bool> interrupted{false};
  bool handler_installed = false;
};

ConsoleState& console() {
  static ConsoleState state;
  return state;
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

void write_locked(std::string_view bytes) {
  ConsoleState& s = console();
  if (s.output && !bytes.empty()) s.output->write(bytes);
}

BOOL WINAPI on_control(DWORD event) {
  ConsoleState& s = console();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    if (!s.sigint_exits.load()) {
      s.interrupted.store(true);
      return TRUE;
    }
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    restore_terminal();
    write_locked("^C\r\n");
    ExitProcess(255);
  }
  // The window closes or the session ends: the console is left as found.
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  if (s.armed.load() && s.wrote.load()) write_locked(s.leave);
  restore_terminal();
  return FALSE;
}

// Records that may reach the shared code: keys with bytes, size changes.
bool wanted(const INPUT_RECORD& record) {
  if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) return true;
  return record.EventType == KEY_EVENT && !console_key_bytes(record.Event.KeyEvent).empty();
}

}  // namespace

std::optional<int> open_controlling_terminal() {
  ConsoleState& s = console();
  if (s.output) return kConsoleFd;
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!is_console(in) || !is_console(out)) return std::nullopt;
  s.in = in;
  s.out = out;
  s.output.emplace(out);
  if (!s.output->read_window()) {
    s.output.reset();
    return std::nullopt;
  }
  // The picture starts where the console's cursor is.
  s.output->follow_console_cursor();
  return kConsoleFd;
}

void remember_terminal_modes(int) {
  ConsoleState& s = console();
  if (s.armed.load() || !s.output) return;
  if (!GetConsoleMode(s.in, &s.saved_in) || !GetConsoleMode(s.out, &s.saved_out)) return;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(s.out, &info)) s.saved_attributes = info.wAttributes;
  s.armed.store(true);
}

void restore_terminal() {
  ConsoleState& s = console();
  if (!s.armed.load()) return;
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  if (s.raw_active.exchange(false)) {
    SetConsoleMode(s.in, s.saved_in);
    SetConsoleMode(s.out, s.saved_out);
  }
  if (s.wrote.load()) {
    write_locked("\x1b[0m\x1b[?25h");
    SetConsoleTextAttribute(s.out, s.saved_attributes);
  }
}

void set_leave_bytes(std::string_view bytes) {
  ConsoleState& s = console();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  s.leave = bytes.size() <= kMaxLeaveBytes ? std::string(bytes) : std::string();
}

bool set_raw_mode(int, bool keep_interrupt) {
  ConsoleState& s = console();
  if (!s.output) return false;
  // Key records one at a time, no echo, no line editing, size changes as
  // records; Ctrl-C reaches the control handler only when it is to interrupt.
  // Quick edit is off, so that a click does not hold the program up.
  DWORD mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
  if (keep_interrupt) mode |= ENABLE_PROCESSED_INPUT;
  if (!SetConsoleMode(s.in, mode)) return false;
  s.raw_active.store(s.armed.load());
  return true;
}

bool input_waiting(int) {
  ConsoleState& s = console();
  if (!s.output) return false;
  if (!s.replies.empty()) return true;
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!PeekConsoleInputW(s.in, records, 64, &count)) return true;  // gone: wake the reader
  return std::any_of(records, records + count, wanted);
}

void set_cooked_mode(int) {
  ConsoleState& s = console();
  if (!s.armed.load()) return;
  s.raw_active.store(false);
  SetConsoleMode(s.in, s.saved_in);
}

std::optional<TerminalSize> query_terminal_size(int) {
  ConsoleState& s = console();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!s.output || !GetConsoleScreenBufferInfo(s.out, &info)) return std::nullopt;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int cols = info.srWindow.Right - info.srWindow.Left + 1;
  if (rows <= 0 || cols <= 0) return std::nullopt;
  return TerminalSize{rows, cols};
}

bool grow_terminal_rows(int, int rows) {
  ConsoleState& s = console();
  if (!s.output) return false;
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(s.out, &info)) return false;
  if (GetLargestConsoleWindowSize(s.out).Y < rows) return false;
  SMALL_RECT window = info.srWindow;
  // The buffer must hold the taller window below the window's top row.
  if (info.dwSize.Y < window.Top + rows) {
    const COORD size{info.dwSize.X, static_cast<SHORT>(window.Top + rows)};
    if (!SetConsoleScreenBufferSize(s.out, size)) return false;
  }
  window.Bottom = static_cast<SHORT>(window.Top + rows - 1);
  if (!SetConsoleWindowInfo(s.out, TRUE, &window)) return false;
  s.output->read_window();
  s.resized.store(true);
  return true;
}

bool write_all(int, std::string_view bytes) {
  ConsoleState& s = console();
  if (!s.output) return false;
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  if (!bytes.empty()) s.wrote.store(true);
  return s.output->write(bytes);
}

// A console takes every write whole.
std::optional<size_t> write_some(int fd, std::string_view bytes) {
  if (!write_all(fd, bytes)) return std::nullopt;
  return bytes.size();
}

bool read_available(int, std::string& out, int timeout_ms) {
  ConsoleState& s = console();
  if (!s.output) return false;
  if (!s.replies.empty()) {
    out += s.replies;
    s.replies.clear();
    return true;
  }
  const DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
  const DWORD woke = WaitForSingleObject(s.in, wait);
  if (woke == WAIT_TIMEOUT) return true;
  if (woke != WAIT_OBJECT_0) return false;
  for (;;) {
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(s.in, &count)) return false;
    if (count == 0) return true;
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(s.in, records, std::min<DWORD>(count, 64), &got)) return false;
    for (DWORD i = 0; i < got; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == KEY_EVENT) {
        out += console_key_bytes(record.Event.KeyEvent);
      } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        std::lock_guard<std::recursive_mutex> hold(s.lock);
        s.output->read_window();
        s.resized.store(true);
      }
    }
  }
}

bool request_cursor_position(int) {
  ConsoleState& s = console();
  if (!s.output) return false;
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  // The console answers at once; the answer is read as a terminal's would be.
  s.output->follow_console_cursor();
  s.replies += "\x1b[" + std::to_string(s.output->row() + 1) + ";" +
               std::to_string(s.output->col() + 1) + "R";
  return true;
}

void install_signal_handlers(bool sigint_exits) {
  ConsoleState& s = console();
  s.sigint_exits.store(sigint_exits);
  if (s.handler_installed) return;
  s.handler_installed = SetConsoleCtrlHandler(on_control, TRUE) != 0;
}

void set_sigint_exits(bool sigint_exits) {
  console().sigint_exits.store(sigint_exits);
}

bool take_resize_flag() {
  return console().resized.exchange(false);
}
bool take_interrupt_flag() {
  return console().interrupted.exchange(false);
}
// A console program is never suspended.
bool take_resumed_flag() {
  return false;
}

}  // namespace screen
