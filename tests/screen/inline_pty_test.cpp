// The inline presentation on a real pseudo-terminal: the rows start where the
// terminal's cursor is, scroll into the terminal's scrollback, and the
// terminal's modes come back at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "screen/pc.h"

namespace screen {
namespace {

constexpr int kRows = 8;
constexpr int kCols = 20;

// The terminal side: a libvterm screen with scrollback that answers the
// program's queries (the cursor position report) as a terminal would.
class Terminal {
 public:
  explicit Terminal(int master) : master_(master), vt_(vterm_new(kRows, kCols)) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(
        vt_,
        [](const char* bytes, size_t len, void* user) {
          int fd = static_cast<Terminal*>(user)->master_;
          if (::write(fd, bytes, len) < 0) return;
        },
        this);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.sb_pushline = [](int cols, const VTermScreenCell* cells, void* user) {
      std::string line;
      for (int c = 0; c < cols; ++c) append_utf8(line, cells[c].chars[0] ? cells[c].chars[0] : ' ');
      while (!line.empty() && line.back() == ' ') line.pop_back();
      static_cast<Terminal*>(user)->scrollback.push_back(line);
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // What a shell printed before the program ran.
  void show(const std::string& text) { vterm_input_write(vt_, text.data(), text.size()); }

  // Reads the program's output until it exits (or 10 s pass); its exit
  // status. `once_ready` runs when the program has written `ready_text`.
  int run_until_exit(pid_t child, const std::string& ready_text = "",
                     const std::function<void()>& once_ready = nullptr) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = -1;
    bool exited = false;
    bool ready_done = !once_ready;
    std::string seen;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd pfd{master_, POLLIN, 0};
      if (::poll(&pfd, 1, 20) > 0 && (pfd.revents & POLLIN)) {
        char buf[4096];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) vterm_input_write(vt_, buf, static_cast<size_t>(n));
        if (n > 0 && !ready_done) {
          seen.append(buf, static_cast<size_t>(n));
          if (seen.find(ready_text) != std::string::npos) {
            ready_done = true;
            once_ready();
          }
        }
        continue;
      }
      if (exited) return status;  // exited and nothing more to read
      exited = ::waitpid(child, &status, WNOHANG) == child;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
  }

  std::string row(int r) const {
    std::string line;
    for (int c = 0; c < kCols; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
      append_utf8(line, cell.chars[0] ? cell.chars[0] : ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }

  std::vector<std::string> scrollback;

 private:
  int master_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// Runs `body` in a child whose controlling terminal is the pty's slave.
pid_t spawn_on_pty(int slave, void (*body)()) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setsid();
  ::ioctl(slave, TIOCSCTTY, 0);
  ::unsetenv("DOSADAPTER");
  ::unsetenv("NO_COLOR");
  ::setenv("TERM", "xterm-256color", 1);  // a terminal that moves the cursor
  body();
  ::_exit(99);  // body ends the process itself
}

std::string modes(int fd) {
  termios t{};
  ::tcgetattr(fd, &t);
  return std::string(reinterpret_cast<const char*>(&t), sizeof t);
}

void lister_like_run() {
  start(Presentation::Inline);
  VideoBuffer& v = video();
  int row = bios().cursor_row;
  for (int i = 0; i < 12; ++i) {
    std::string text = "entry " + std::to_string(i);
    for (size_t c = 0; c < text.size(); ++c) {
      v.set(row, static_cast<int>(c), Cell{static_cast<uint8_t>(text[c]), 0x1E});
    }
    if (row + 1 == v.rows()) {
      v.scroll_up(0, 0, v.rows() - 1, v.cols() - 1, 1, 0x07);
    } else {
      ++row;
    }
  }
  set_cursor(row, 0);
  std::exit(finish_program(3));
}

TEST(InlinePty, RowsStartAtTheCursorAndScrollIntoTheScrollback) {
  int master = -1;
  int slave = -1;
  winsize size{kRows, kCols, 0, 0};
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
  std::string before = modes(slave);
  Terminal term(master);
  term.show("$ one\r\n$ two\r\n");
  pid_t child = spawn_on_pty(slave, lister_like_run);
  int status = term.run_until_exit(child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 3);
  // The entries start on row 2, under the shell's lines; entry 5 reaches the
  // bottom row and each entry from there on scrolls: 7 lines went up, in order.
  EXPECT_EQ(term.scrollback, (std::vector<std::string>{"$ one", "$ two", "entry 0", "entry 1",
                                                       "entry 2", "entry 3", "entry 4"}));
  for (int r = 0; r < 7; ++r) EXPECT_EQ(term.row(r), "entry " + std::to_string(r + 5)) << r;
  EXPECT_EQ(term.row(7), "");
  EXPECT_EQ(modes(slave), before);
  ::close(master);
  ::close(slave);
}

void writes_until_interrupted() {
  start(Presentation::Inline);
  for (long i = 0; !break_taken(); ++i) {
    std::string text = "n" + std::to_string(i);
    for (size_t c = 0; c < text.size(); ++c) {
      video().set(bios().cursor_row, static_cast<int>(c), Cell{static_cast<uint8_t>(text[c]), 7});
    }
    present_soon();
  }
}

void waits_for_a_key() {
  start(Presentation::Inline);
  VideoBuffer& v = video();
  const std::string prompt = "Key?";
  for (size_t c = 0; c < prompt.size(); ++c) {
    v.set(bios().cursor_row, static_cast<int>(c), Cell{static_cast<uint8_t>(prompt[c]), 7});
  }
  set_cursor(bios().cursor_row, 5);
  read_key();
  std::exit(finish_program(0));
}

// However Ctrl-C arrives, the run ends with 255, "^C" shown once and the
// terminal's modes as they were.
TEST(InlinePty, CtrlCEndsTheRunWith255) {
  struct Case {
    const char* name;
    void (*body)();
    const char* ready;
    bool by_signal;  // else typed
  };
  const Case cases[] = {
      {"typed while writing", writes_until_interrupted, "n1", false},
      {"SIGINT while writing", writes_until_interrupted, "n1", true},
      {"typed at a key wait", waits_for_a_key, "Key?", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int master = -1;
    int slave = -1;
    winsize size{kRows, kCols, 0, 0};
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    std::string before = modes(slave);
    Terminal term(master);
    pid_t child = spawn_on_pty(slave, c.body);
    int status = term.run_until_exit(child, c.ready, [&] {
      if (c.by_signal) {
        ::kill(child, SIGINT);
      } else if (::write(master, "\x03", 1) != 1) {
        ADD_FAILURE() << "could not type";
      }
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 255);
    int carets = 0;
    for (int r = 0; r < kRows; ++r) {
      for (size_t at = term.row(r).find("^C"); at != std::string::npos;
           at = term.row(r).find("^C", at + 1)) {
        ++carets;
      }
    }
    EXPECT_EQ(carets, 1);
    EXPECT_EQ(modes(slave), before);
    ::close(master);
    ::close(slave);
  }
}

}  // namespace
}  // namespace screen
