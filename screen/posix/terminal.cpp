#include "screen/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace screen {
namespace {

// What a signal handler may touch. `saved` and `raw_modes` are written only
// while the handlers that read them cannot run in between (before the flag
// that publishes them is set); the flags are lock-free atomics, so a handler
// sees them whole whichever thread it interrupts.
struct RestoreState {
  termios saved{};      // the modes found at start
  termios raw_modes{};  // the modes of the last set_raw_mode
  std::atomic<int> fd{-1};
  std::atomic<bool> armed{false};       // `saved` holds the modes to restore
  std::atomic<bool> raw_active{false};  // `raw_modes` are in force now
  std::atomic<bool> wrote{false};       // bytes went to the terminal
  std::atomic<bool> sigint_exits{false};
  std::atomic<bool> resized{false};
  std::atomic<bool> interrupted{false};
  std::atomic<bool> resumed{false};
  bool handlers_installed = false;
  // Two slots for the leave bytes: the one not in use is written, then
  // published, so a handler never reads a slot half written.
  char leave[2][kMaxLeaveBytes]{};
  size_t leave_len[2]{};
  std::atomic<int> leave_slot{0};
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "signal handlers need lock-free flags");

RestoreState& restore_state() {
  static RestoreState state;
  return state;
}

constexpr char kResetLook[] = "\x1b[0m\x1b[?25h";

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

void install(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  // Restart interrupted calls, so that no signal cuts a write short. Waits for
  // keys still wake at once: poll is never restarted.
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, nullptr);
}

// The cursor below the picture, so that the shell goes on there.
void write_leave_bytes() {
  RestoreState& s = restore_state();
  if (!s.armed.load() || !s.wrote.load()) return;
  const int slot = s.leave_slot.load();
  if (s.leave_len[slot] > 0) write_raw(s.fd.load(), s.leave[slot], s.leave_len[slot]);
}

void on_fatal_signal(int sig) {
  int saved_errno = errno;
  write_leave_bytes();
  restore_terminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  errno = saved_errno;
}

void on_suspend(int sig) {
  int saved_errno = errno;
  RestoreState& s = restore_state();
  restore_terminal();
  // Stop by the default action; the handler goes on from here when continued.
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  install(sig, on_suspend);
  if (s.raw_active.load()) ::tcsetattr(s.fd.load(), TCSANOW, &s.raw_modes);
  s.resumed.store(true);
  errno = saved_errno;
}

void on_sigint(int, siginfo_t* info, void*) {
  RestoreState& s = restore_state();
  if (s.sigint_exits.load()) {
    restore_terminal();
    // Ctrl-C typed on a terminal that echoes controls already shows "^C";
    // a signal sent by another process does not.
    bool from_process = info && (info->si_code == SI_USER || info->si_code == SI_TKILL);
    bool echoed = !from_process && (s.saved.c_lflag & ECHO) && (s.saved.c_lflag & ECHOCTL);
    int fd = s.fd.load();
    if (fd >= 0) {
      if (!echoed) write_raw(fd, "^C", 2);
      write_raw(fd, "\r\n", 2);
    }
    ::_exit(255);
  }
  s.interrupted.store(true);
}

void on_sigwinch(int) {
  restore_state().resized.store(true);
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
  if (fd <= 2) {
    // A standard stream was closed: the terminal must not take its number, or
    // output meant for that stream would reach the terminal (and a closed
    // standard output would never be reported).
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    if (high < 0) return std::nullopt;
    fd = high;
  }
  return fd;
}

void remember_terminal_modes(int fd) {
  RestoreState& s = restore_state();
  if (s.armed.load()) return;
  if (::tcgetattr(fd, &s.saved) != 0) return;
  s.fd.store(fd);
  s.armed.store(true);
}

void set_leave_bytes(std::string_view bytes) {
  RestoreState& s = restore_state();
  if (bytes.size() > kMaxLeaveBytes) bytes = {};
  const int slot = 1 - s.leave_slot.load();
  std::copy(bytes.begin(), bytes.end(), s.leave[slot]);
  s.leave_len[slot] = bytes.size();
  s.leave_slot.store(slot);
}

void restore_terminal() {
  RestoreState& s = restore_state();
  if (!s.armed.load()) return;
  int fd = s.fd.load();
  // Only modes in force now: a background job that read keys once and has
  // its cooked modes back must not be stopped (SIGTTOU) for a needless change.
  if (s.raw_active.load()) ::tcsetattr(fd, TCSANOW, &s.saved);
  if (s.wrote.load()) write_raw(fd, kResetLook, sizeof kResetLook - 1);
}

bool set_raw_mode(int fd, bool keep_interrupt) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  t.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  // Ctrl-Z suspends as everywhere else (the handler restores the terminal
  // first and takes it back on fg); the quit character is only a key.
  t.c_lflag |= ISIG;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (!keep_interrupt) t.c_cc[VINTR] = _POSIX_VDISABLE;
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  RestoreState& s = restore_state();
  const bool ours = s.armed.load() && s.fd.load() == fd;
  if (ours) {
    // The modes are whole before the flag says so, and the flag is up before
    // they are in force: a signal at any point restores or re-applies
    // complete modes, never too few.
    s.raw_active.store(false);
    s.raw_modes = t;
    s.raw_active.store(true);
  }
  if (::tcsetattr(fd, TCSANOW, &t) == 0) return true;
  if (ours) s.raw_active.store(false);
  return false;
}

void set_cooked_mode(int fd) {
  RestoreState& s = restore_state();
  if (!s.armed.load() || s.fd.load() != fd) return;
  s.raw_active.store(false);
  ::tcsetattr(fd, TCSANOW, &s.saved);
}

std::optional<TerminalSize> query_terminal_size(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
  return TerminalSize{ws.ws_row, ws.ws_col};
}

bool grow_terminal_rows(int, int) {
  return false;
}

bool write_all(int fd, std::string_view bytes) {
  if (!bytes.empty()) restore_state().wrote.store(true);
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
  if (!bytes.empty()) restore_state().wrote.store(true);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) return std::nullopt;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool input_waiting(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool read_available(int fd, std::string& out, int timeout_ms) {
  pollfd pfd{fd, POLLIN, 0};
  int ready = ::poll(&pfd, 1, timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  if (pfd.revents & POLLIN) {
    char chunk[256];
    for (;;) {
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      if (n < 0) return false;
      if (n == 0) return !out.empty() || !(pfd.revents & POLLHUP);
      out.append(chunk, static_cast<size_t>(n));
      if (static_cast<size_t>(n) < sizeof chunk) return true;
    }
  }
  return !(pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

bool request_cursor_position(int fd) {
  return write_all(fd, "\x1b[6n");
}

void install_signal_handlers(bool sigint_exits) {
  RestoreState& s = restore_state();
  s.sigint_exits.store(sigint_exits);
  if (s.handlers_installed) return;
  s.handlers_installed = true;
  install(SIGTERM, on_fatal_signal);
  install(SIGHUP, on_fatal_signal);
  install(SIGQUIT, on_fatal_signal);
  install(SIGTSTP, on_suspend);
  struct sigaction sa {};
  sa.sa_sigaction = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
  install(SIGWINCH, on_sigwinch);
}

void set_sigint_exits(bool sigint_exits) {
  restore_state().sigint_exits.store(sigint_exits);
}

bool take_resize_flag() {
  return restore_state().resized.exchange(false);
}

bool take_interrupt_flag() {
  return restore_state().interrupted.exchange(false);
}

bool take_resumed_flag() {
  return restore_state().resumed.exchange(false);
}

}  // namespace screen
