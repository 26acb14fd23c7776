/*
 * Drives a POSIX terminal through its own descriptor: saves and restores its modes, switches to
 * raw keys, moves bytes both ways and handles signals. One process-wide RestoreState links
 * ordinary code with the signal handlers. remember_terminal_modes has to run before set_raw_mode,
 * because restore_terminal and set_cooked_mode do nothing until the modes are saved. A resize or a
 * non-fatal interrupt only sets a flag, which the main program collects with the take functions.
 */
#include "screen/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace screen {
namespace {

// What a signal handler may touch: set once, read from handlers.
struct RestoreState {
  int fd = -1;
  termios saved{};
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t sigint_exits = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t interrupted = 0;
  bool handlers_installed = false;
};

// install_signal_handlers calls this before it installs anything, so the static already exists
// when one of these handlers runs.
RestoreState& restore_state() {
  static RestoreState state;
  return state;
}

constexpr char kResetLook[] = "\x1b[0m\x1b[?25h";

// Used on the way out, also from signal handlers, so it gives up on a terminal that stays full:
// ten waits of 100 ms are allowed for the whole call, about one second.
void write_raw(int fd, const char* text, size_t len) {
  int full_waits = 0;
  while (len > 0) {
    ssize_t n = ::write(fd, text, len);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && ++full_waits <= 10) {
      pollfd pfd{fd, POLLOUT, 0};
      ::poll(&pfd, 1, 100);
      continue;
    }
    if (n <= 0) return;
    text += n;
    len -= static_cast<size_t>(n);
  }
}

// The signal stays blocked while its handler runs, so the raised one is delivered on return and
// ends the process by the default action. A parent then sees the real signal as the cause of
// death.
void on_fatal_signal(int sig) {
  int saved_errno = errno;
  restore_terminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  errno = saved_errno;
}

void on_sigint(int, siginfo_t* info, void*) {
  RestoreState& s = restore_state();
  if (s.sigint_exits) {
    restore_terminal();
    // Ctrl-C typed on a terminal that echoes controls already shows "^C";
    // a signal sent by another process does not.
    bool from_process = info && (info->si_code == SI_USER || info->si_code == SI_TKILL);
    bool echoed = !from_process && (s.saved.c_lflag & ECHO) && (s.saved.c_lflag & ECHOCTL);
    if (s.fd >= 0) {
      if (!echoed) write_raw(s.fd, "^C", 2);
      write_raw(s.fd, "\r\n", 2);
    }
    ::_exit(255);
  }
  s.interrupted = 1;
}

void on_sigwinch(int) {
  restore_state().resized = 1;
}

void install(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // interrupt waits, so that a resize or break is seen at once
  ::sigaction(sig, &sa, nullptr);
}

}  // namespace

std::optional<int> open_controlling_terminal() {
  // Non-blocking, so that a slow terminal can never hold the program up: frames
  // that do not fit are kept and sent later. The descriptor is our own, so
  // standard input and output keep their modes.
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  if (!::isatty(fd)) {
    ::close(fd);
    return std::nullopt;
  }
  return fd;
}

void remember_terminal_modes(int fd) {
  RestoreState& s = restore_state();
  // The first snapshot wins; a later call might find raw mode and save that as the state to
  // restore.
  if (s.armed) return;
  if (::tcgetattr(fd, &s.saved) != 0) return;
  s.fd = fd;
  // Set last, because restore_terminal takes it as proof that fd and saved are filled in.
  s.armed = 1;
}

void restore_terminal() {
  RestoreState& s = restore_state();
  if (!s.armed) return;
  ::tcsetattr(s.fd, TCSANOW, &s.saved);
  write_raw(s.fd, kResetLook, sizeof kResetLook - 1);
}

bool set_raw_mode(int fd, bool keep_interrupt) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  // With ICRNL off, Enter arrives as 0x0D, and with IXON off, Ctrl-S and Ctrl-Q arrive as keys.
  // Output flags are left as they were.
  t.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  if (keep_interrupt) {
    t.c_lflag |= ISIG;
    // ISIG switches on all the signal keys together, so quit and suspend are disabled singly and
    // arrive as ordinary bytes.
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
  } else {
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  t.c_cflag |= CS8;
  // Both zero makes a read return at once, with 0 bytes when nothing is typed; read_available
  // relies on this meaning for a zero count.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

void set_cooked_mode(int fd) {
  RestoreState& s = restore_state();
  if (s.armed && s.fd == fd) ::tcsetattr(fd, TCSANOW, &s.saved);
}

std::optional<TerminalSize> query_terminal_size(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
  return TerminalSize{ws.ws_row, ws.ws_col};
}

// Unlike write_raw, this has no limit on waiting: a terminal that stays full holds the caller
// here.
bool write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd pfd{fd, POLLOUT, 0};
      ::poll(&pfd, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::optional<size_t> write_some(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A full terminal is not an error: the count so far is returned and the caller keeps the
    // remaining bytes.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) return std::nullopt;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool input_waiting(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  // A hang-up or error counts as waiting, so the caller goes on to read and finds out.
  return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool read_available(int fd, std::string& out, int timeout_ms) {
  pollfd pfd{fd, POLLIN, 0};
  int ready = ::poll(&pfd, 1, timeout_ms);
  // A signal cuts the wait short; returning true with nothing added lets the caller look at its
  // flags.
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  if (pfd.revents & POLLIN) {
    char chunk[256];
    for (;;) {
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      if (n < 0) return false;
      // Zero bytes normally means no input. After a hang-up it reports the end only if out is
      // empty, so bytes already gathered are handled first.
      if (n == 0) return !out.empty() || !(pfd.revents & POLLHUP);
      out.append(chunk, static_cast<size_t>(n));
      // A short read means the input is drained; a full 256-byte chunk may have more behind it.
      if (static_cast<size_t>(n) < sizeof chunk) return true;
    }
  }
  return !(pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

std::optional<CursorPosition> query_cursor_position(int fd, std::string& other, int timeout_ms) {
  if (!write_all(fd, "\x1b[6n")) return std::nullopt;
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  std::string got;
  for (;;) {
    // The answer is ESC [ row ; col R; anything around it is type-ahead.
    size_t esc = got.find("\x1b[");
    // The whole of got is searched again after each read, since the answer can arrive in pieces.
    // Other sequences, such as an arrow key's ESC[A, fail the test for R and are passed over.
    while (esc != std::string::npos) {
      size_t i = esc + 2;
      int nums[2] = {0, 0};
      int which = 0;
      bool digits = false;
      while (i < got.size() &&
             (std::isdigit(static_cast<unsigned char>(got[i])) || got[i] == ';')) {
        if (got[i] == ';') {
          if (++which > 1) break;
        } else {
          nums[which] = nums[which] * 10 + (got[i] - '0');
          digits = true;
        }
        ++i;
      }
      // For "a", ESC[12;40R, "b" the result is row 11, column 39, and other receives "ab".
      if (i < got.size() && got[i] == 'R' && which == 1 && digits) {
        other += got.substr(0, esc);
        other += got.substr(i + 1);
        return CursorPosition{std::max(nums[0], 1) - 1, std::max(nums[1], 1) - 1};
      }
      esc = got.find("\x1b[", esc + 1);
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    long elapsed_ms = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed_ms >= timeout_ms) break;
    // Only the time left is passed on, so steady typing cannot extend the total wait.
    if (!read_available(fd, got, static_cast<int>(timeout_ms - elapsed_ms))) break;
  }
  // Without an answer, everything read is handed over, so typed keys are not lost.
  other += got;
  return std::nullopt;
}

void install_signal_handlers(bool sigint_exits) {
  RestoreState& s = restore_state();
  s.sigint_exits = sigint_exits ? 1 : 0;
  // A repeated call changes only how SIGINT acts.
  if (s.handlers_installed) return;
  s.handlers_installed = true;
  install(SIGTERM, on_fatal_signal);
  install(SIGHUP, on_fatal_signal);
  struct sigaction sa {};
  sa.sa_sigaction = on_sigint;
  sigemptyset(&sa.sa_mask);
  // SA_SIGINFO supplies the si_code by which on_sigint tells a typed Ctrl-C from a sent signal.
  sa.sa_flags = SA_SIGINFO;
  ::sigaction(SIGINT, &sa, nullptr);
  install(SIGWINCH, on_sigwinch);
}

void set_sigint_exits(bool sigint_exits) {
  restore_state().sigint_exits = sigint_exits ? 1 : 0;
}

bool take_resize_flag() {
  RestoreState& s = restore_state();
  bool was = s.resized != 0;
  // Clearing makes several resizes between two calls count as one.
  s.resized = 0;
  return was;
}

bool take_interrupt_flag() {
  RestoreState& s = restore_state();
  bool was = s.interrupted != 0;
  s.interrupted = 0;
  return was;
}

}  // namespace screen
