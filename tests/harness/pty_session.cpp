#include "tests/harness/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

// Output written just before an exit can reach the master side a little
// later; after the end, reading goes on until it has been quiet this long.
constexpr Millis kDrainQuiet(50);

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void set_nonblocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int poll_millis(Millis wait) {
  return static_cast<int>(std::clamp<long long>(wait.count(), 0, 60'000));
}

// Opens the descriptor a redirected stream reads from or writes to; for a
// pipe, `parent_end` receives the end the test reads.
int child_end(const Redirect& redirect, bool for_input, int& parent_end, std::string* error) {
  if (redirect.kind == Redirect::Kind::Pipe) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      *error = std::string("pipe: ") + std::strerror(errno);
      return -1;
    }
    parent_end = fds[0];
    return fds[1];
  }
  int fd = open_redirect_target(redirect, for_input);
  if (fd < 0) *error = redirect.path + ": " + std::strerror(errno);
  return fd;
}

}  // namespace

std::string terminal_modes(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return "";
  auto hex = [](unsigned long value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(digits, end);
  };
  std::string out = hex(t.c_iflag);
  for (unsigned long flags : {t.c_oflag, t.c_cflag, t.c_lflag}) {
    out += ':';
    out += hex(flags);
  }
  for (int i = 0; i < NCCS; ++i) {
    out += ':';
    out += hex(t.c_cc[i]);
  }
  return out;
}

std::unique_ptr<PtySession> PtySession::start(const PtyOptions& options, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::unique_ptr<PtySession> s(new PtySession());

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  if (openpty(&s->master_, &s->slave_, nullptr, nullptr, &size) != 0) {
    *error = std::string("openpty: ") + std::strerror(errno);
    return nullptr;
  }
  fcntl(s->master_, F_SETFD, FD_CLOEXEC);
  fcntl(s->slave_, F_SETFD, FD_CLOEXEC);
  set_nonblocking(s->master_);
  s->modes_at_start_ = terminal_modes(s->slave_);
  s->hold_replies_ = options.hold_replies;
  PtySession* self = s.get();
  // A pty may report no size at all (0x0), as some containers and CI runners
  // do; the terminal model behind it still needs one.
  s->screen_ = std::make_unique<ScreenModel>(
      options.rows > 0 ? options.rows : 25, options.cols > 0 ? options.cols : 80,
      [self](std::string_view reply) { self->write_reply(reply); });

  // Descriptors for the child's stdin, stdout and stderr; -1 means the terminal.
  int streams[3] = {-1, -1, -1};
  const Redirect* redirects[3] = {&options.stdin_from, &options.stdout_to, &options.stderr_to};
  auto close_streams = [&streams] {
    for (int& fd : streams) close_fd(fd);
  };
  for (int i = 0; i < 3; ++i) {
    if (redirects[i]->kind == Redirect::Kind::Terminal) continue;
    if (i == 0 && redirects[i]->kind == Redirect::Kind::Pipe) {
      *error = "stdin cannot be a pipe in a terminal run";
      close_streams();
      return nullptr;
    }
    int unused = -1;
    streams[i] = child_end(*redirects[i], i == 0, i == 0 ? unused : s->pipes_[i - 1], error);
    if (streams[i] < 0) {
      close_streams();
      return nullptr;
    }
  }

  EnvChanges env = options.env;
  env.try_emplace("TERM", "xterm-256color");
  for (const char* name : {"COLUMNS", "LINES", "NO_COLOR", "DOSADAPTER", "DOSDRIVES"}) {
    env.try_emplace(name, std::nullopt);
  }
  ExecPlan plan(options.program, options.args, env, options.cwd);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    close_streams();
    return nullptr;
  }
  pid_t pid = fork();
  if (pid < 0) {
    *error = std::string("fork: ") + std::strerror(errno);
    close_streams();
    close(report[0]);
    close(report[1]);
    return nullptr;
  }
  if (pid == 0) {
    setsid();
    ioctl(s->slave_, TIOCSCTTY, 0);
    for (int i = 0; i < 3; ++i) dup2(streams[i] >= 0 ? streams[i] : s->slave_, i);
    exec_child(plan, report[1]);
  }
  s->pid_ = pid;
  close(report[1]);
  close_streams();
  for (int fd : s->pipes_) {
    if (fd >= 0) set_nonblocking(fd);
  }
  int exec_errno = read_exec_error(report[0]);
  close(report[0]);
  if (exec_errno != 0) {
    *error = options.program + ": " + std::strerror(exec_errno);
    return nullptr;  // the destructor reaps the child
  }
  return s;
}

PtySession::~PtySession() {
  if (pid_ > 0 && !exited_) {
    kill_group();
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  close_fd(master_);
  close_fd(slave_);
  for (int& fd : pipes_) close_fd(fd);
}

void PtySession::kill_group() {
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
}

bool PtySession::pump(Millis wait) {
  pollfd fds[3];
  int n = 0;
  fds[n++] = {master_, POLLIN, 0};
  for (int fd : pipes_) {
    if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
  }
  int ready = poll(fds, static_cast<nfds_t>(n), poll_millis(wait));
  if (ready <= 0) return false;

  bool got = false;
  char buffer[65536];
  for (int i = 0; i < n; ++i) {
    if (fds[i].revents == 0) continue;
    for (;;) {
      ssize_t len = read(fds[i].fd, buffer, sizeof buffer);
      if (len > 0) {
        got = true;
        std::string_view bytes(buffer, static_cast<size_t>(len));
        if (fds[i].fd == master_) {
          terminal_output_.append(bytes);
          screen_->feed(bytes);
        } else {
          captured_[fds[i].fd == pipes_[0] ? 0 : 1].append(bytes);
        }
        continue;
      }
      if (len < 0 && errno == EINTR) continue;
      if (len == 0 && fds[i].fd != master_) {
        for (int& fd : pipes_) {
          if (fd == fds[i].fd) close_fd(fd);
        }
      }
      break;
    }
  }
  return got;
}

void PtySession::write_reply(std::string_view bytes) {
  if (hold_replies_) {
    held_replies_.append(bytes);
    return;
  }
  // Called while output is interpreted, so it must not read: it only waits
  // for room, which the program makes by reading its input.
  auto deadline = Clock::now() + Millis(2000);
  while (!bytes.empty() && Clock::now() < deadline) {
    ssize_t len = write(master_, bytes.data(), bytes.size());
    if (len > 0) {
      bytes.remove_prefix(static_cast<size_t>(len));
    } else if (len < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    } else if (len < 0 && errno == EAGAIN) {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 10);
    }
  }
}

bool PtySession::send(std::string_view bytes) {
  auto deadline = Clock::now() + Millis(5000);
  while (!bytes.empty()) {
    if (Clock::now() >= deadline) return false;
    ssize_t len = write(master_, bytes.data(), bytes.size());
    if (len > 0) {
      bytes.remove_prefix(static_cast<size_t>(len));
    } else if (len < 0 && errno == EAGAIN) {
      pump(Millis(10));  // the program may be blocked writing to us
    } else if (len < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool PtySession::settle(Millis quiet, Millis timeout) {
  auto deadline = Clock::now() + timeout;
  auto quiet_until = Clock::now() + quiet;
  for (;;) {
    auto now = Clock::now();
    if (now >= quiet_until) return true;
    if (now >= deadline) return false;
    auto wait = std::chrono::duration_cast<Millis>(std::min(quiet_until, deadline) - now);
    if (pump(std::max(wait, Millis(1)))) quiet_until = Clock::now() + quiet;
  }
}

namespace {

// The first line of a /proc file of the process, empty when it cannot be read.
std::string proc_line(pid_t pid, const char* file) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + file;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[512];
  const ssize_t len = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  return len > 0 ? std::string(buffer, static_cast<size_t>(len)) : std::string{};
}

// True when the process is blocked waiting for input: in a read or one of
// the waits on descriptors (poll, select, epoll). Not in a timed sleep, a
// wait for a child or a disk wait. Where /proc/PID/syscall cannot be read,
// any interruptible sleep counts.
bool waiting_for_input(pid_t pid) {
  const std::string call = proc_line(pid, "syscall");
  if (!call.empty()) {
    long number = -1;
    std::from_chars(call.data(), call.data() + call.size(), number);
    for (const long waits : {
             long{SYS_read},
             long{SYS_ppoll},
             long{SYS_pselect6},
             long{SYS_epoll_pwait},
#ifdef SYS_poll
             long{SYS_poll},
             long{SYS_select},
             long{SYS_epoll_wait},
#endif
         }) {
      if (number == waits) return true;
    }
    return false;
  }
  // "PID (NAME) STATE ...": the name may hold anything, so from its last ")".
  const std::string stat = proc_line(pid, "stat");
  const size_t close_paren = stat.rfind(')');
  return close_paren != std::string::npos && close_paren + 2 < stat.size() &&
         stat[close_paren + 2] == 'S';
}

}  // namespace

bool PtySession::wait_idle(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  // Keys written to the terminal reach the program's side a moment later,
  // when the kernel moves them: until then the program still waits in its
  // read. So idle counts only when it holds at two looks 50 ms apart.
  int idle_looks = 0;
  while (Clock::now() < deadline) {
    reap_if_exited();
    if (exited_) return true;
    if (pump(Millis(idle_looks > 0 ? 50 : 20))) {  // output still flows
      idle_looks = 0;
      continue;
    }
    int unread = 0;
    if (ioctl(slave_, FIONREAD, &unread) != 0 || unread > 0) {
      idle_looks = 0;
      continue;
    }
    if (!waiting_for_input(pid_)) {
      idle_looks = 0;
      continue;
    }
    if (++idle_looks >= 2) return true;
  }
  return false;
}

bool PtySession::wait_for_text(std::string_view text, Millis timeout) {
  return wait_until([&] { return screen_->contains(text); }, timeout);
}

bool PtySession::wait_until(const std::function<bool()>& done, Millis timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    auto now = Clock::now();
    if (now >= deadline) return false;
    pump(std::min(Millis(50), std::chrono::duration_cast<Millis>(deadline - now) + Millis(1)));
  }
}

void PtySession::reap_if_exited() {
  if (exited_ || pid_ <= 0) return;
  int status = 0;
  pid_t got = waitpid(pid_, &status, WNOHANG);
  if (got == pid_) {
    exited_ = true;
    status_ = ExitStatus::from_wait(status);
  }
}

ExitStatus PtySession::wait_exit(Millis timeout) {
  auto deadline = Clock::now() + timeout;
  while (!exited_) {
    reap_if_exited();
    if (exited_) break;
    if (Clock::now() >= deadline) {
      kill_group();
      int status = 0;
      waitpid(pid_, &status, 0);
      exited_ = true;
      status_ = ExitStatus{};
      status_.how = ExitStatus::How::TimedOut;
      break;
    }
    pump(Millis(20));
  }
  while (pump(kDrainQuiet)) {
  }
  return status_;
}

bool PtySession::signal(int sig) {
  reap_if_exited();
  if (exited_) return false;
  return kill(pid_, sig) == 0;
}

void PtySession::resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  screen_->resize(rows, cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::hang_up() {
  close_fd(master_);
}

std::string PtySession::modes_now() const {
  return terminal_modes(slave_);
}

bool PtySession::echoes() const {
  termios modes{};
  return ::tcgetattr(slave_, &modes) != 0 || (modes.c_lflag & ECHO) != 0;
}

}  // namespace harness
