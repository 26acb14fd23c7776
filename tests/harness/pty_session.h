// A program running in a pseudo-terminal, as a user at an xterm would run it:
// the pty is its controlling terminal, what it writes is interpreted by a
// terminal model, and keys reach it as the terminal would send them.
// Nothing here waits without a timeout; a child still running when the
// session ends is killed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/harness/keys.h"
#include "tests/harness/process.h"
#include "tests/harness/screen_model.h"

namespace harness {

struct PtyOptions {
  std::string program;            // path of the executable
  std::vector<std::string> args;  // arguments after argv[0]
  int rows = 25;                  // 0 x 0: a terminal that reports no size (the model is 25x80)
  int cols = 80;
  EnvChanges env;   // TERM is xterm-256color unless given here
  std::string cwd;  // empty: the test's own
  // Each stream is the terminal unless told otherwise; the terminal stays the
  // controlling terminal (/dev/tty) either way.
  Redirect stdin_from;
  Redirect stdout_to;
  Redirect stderr_to;
  // The terminal's answers to queries (cursor position) are kept back until
  // the test sends them with take_held_replies(), as a slow link delays them.
  bool hold_replies = false;
};

class PtySession {
 public:
  // Starts the program; null with a reason in `error` when it cannot run.
  static std::unique_ptr<PtySession> start(const PtyOptions& options, std::string* error);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }

  // Writes bytes as typed; false when the program does not take them in time.
  bool send(std::string_view bytes);
  bool send_key(Key key) { return send(key_bytes(key)); }
  // With hold_replies: the answers the terminal has kept back so far (taken).
  std::string take_held_replies() { return std::exchange(held_replies_, {}); }

  // Reads output until none has come for `quiet`; false when output still
  // flows after `timeout`.
  bool settle(Millis quiet = Millis(150), Millis timeout = Millis(5000));
  // Reads output until the program has taken every byte sent to it and
  // waits for input again with nothing more to write: the event "it has
  // dealt with the keys". False on timeout. A lone Esc keeps the program waiting for the
  // rest of a sequence, so a test that sends one sets DOSTERMWAIT low enough
  // (10: 5 ms) that this wait sees the key's effect.
  bool wait_idle(Millis timeout = Millis(5000));
  // Reads output until `text` shows on one row of the screen; false on timeout.
  bool wait_for_text(std::string_view text, Millis timeout = Millis(5000));
  // Reads output until `done()` holds; false on timeout. For conditions on
  // the output as a whole, e.g. text that has already scrolled away.
  bool wait_until(const std::function<bool()>& done, Millis timeout = Millis(5000));
  // Reads output until the program ends; on timeout kills its process group
  // and reports TimedOut. Output written before the end is all read.
  ExitStatus wait_exit(Millis timeout = Millis(5000));
  bool running() const { return !exited_; }
  // Sends a signal to the program itself; false when it has already ended.
  bool signal(int sig);
  // Changes the terminal size as a window resize would (SIGWINCH follows).
  void resize(int rows, int cols);
  // Closes the terminal as closing its window does: the program's terminal
  // hangs up (SIGHUP, reads end, writes fail). The screen keeps its last state.
  void hang_up();

  const ScreenModel& screen() const { return *screen_; }
  ScreenCell cell(int row, int col) const { return screen_->cell(row, col); }
  std::string row(int row) const { return screen_->row_trimmed(row); }
  CursorPos cursor() const { return screen_->cursor(); }
  // The screen with row numbers, for failure messages.
  std::string dump() const { return screen_->dump(); }

  // Every byte the program wrote to the terminal.
  const std::string& terminal_output() const { return terminal_output_; }
  // What went to piped stdout and stderr.
  const std::string& captured_stdout() const { return captured_[0]; }
  const std::string& captured_stderr() const { return captured_[1]; }

  // The terminal's modes as hex fields in the manner of `stty -g`: as they
  // were before the program started, and as they are now.
  const std::string& modes_at_start() const { return modes_at_start_; }
  std::string modes_now() const;
  // True while the terminal echoes what is typed (its local echo mode is on,
  // or its modes cannot be read): the program is not yet reading raw keys.
  bool echoes() const;

 private:
  PtySession() = default;
  // Reads what is there, waiting at most `wait` for the first bytes; true when
  // anything was read.
  bool pump(Millis wait);
  void reap_if_exited();
  void write_reply(std::string_view bytes);
  void kill_group();

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;           // kept open: modes stay readable and no hang-up at exit
  int pipes_[2] = {-1, -1};  // read ends of piped stdout and stderr
  bool exited_ = false;
  ExitStatus status_;
  std::unique_ptr<ScreenModel> screen_;
  std::string terminal_output_;
  std::string captured_[2];
  std::string modes_at_start_;
  bool hold_replies_ = false;
  std::string held_replies_;
};

// The modes of a terminal descriptor (flags, then control characters) as
// colon-separated hex fields; empty when the descriptor is no terminal.
std::string terminal_modes(int fd);

}  // namespace harness
