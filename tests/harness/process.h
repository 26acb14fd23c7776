// Starting a program for a test: its environment, working directory and
// standard streams, its exit status, and where the built programs live.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace harness {

using Millis = std::chrono::milliseconds;

// Changes to the test's own environment: a value sets the variable, nullopt
// removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// How a program ended.
struct ExitStatus {
  enum class How { NotStarted, Exited, Signalled, TimedOut };
  How how = How::NotStarted;
  int code = -1;   // Exited
  int signal = 0;  // Signalled
  bool exited_with(int expected) const { return how == How::Exited && code == expected; }
  // "exit 0", "signal 15", "timed out (killed)", "not started", for comparisons.
  std::string describe() const;
  static ExitStatus from_wait(int wait_status);
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// Where one standard stream of the child goes.
struct Redirect {
  enum class Kind { Terminal, Null, File, Pipe };
  Kind kind = Kind::Terminal;
  std::string path;  // File: created or truncated (stdout, stderr) or read (stdin)

  static Redirect terminal() { return {}; }
  static Redirect null() { return {Kind::Null, ""}; }
  static Redirect file(std::string path) { return {Kind::File, std::move(path)}; }
  static Redirect pipe() { return {Kind::Pipe, ""}; }
};

// argv and envp prepared before fork, so that the child calls nothing but
// async-signal-safe functions.
class ExecPlan {
 public:
  ExecPlan(const std::string& program, const std::vector<std::string>& args,
           const EnvChanges& changes, std::string cwd);
  char* const* argv() const { return argv_.data(); }
  char* const* envp() const { return envp_.data(); }
  const char* program() const { return strings_.front().c_str(); }
  const char* cwd() const { return cwd_.empty() ? nullptr : cwd_.c_str(); }

 private:
  std::vector<std::string> strings_;
  std::vector<std::string> env_strings_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
  std::string cwd_;
};

// In the child after fork: default signal dispositions and an empty signal
// mask, every inherited descriptor above 2 closed at exec, the working
// directory, then exec. On failure writes errno to `error_fd` and exits 127.
[[noreturn]] void exec_child(const ExecPlan& plan, int error_fd);

// Reads the child's exec report from the close-on-exec pipe: 0 when the exec
// succeeded, otherwise the errno of the failure.
int read_exec_error(int error_fd);

// Opens /dev/null or the named file for a child's stream; -1 on failure.
int open_redirect_target(const Redirect& redirect, bool for_input);

// The built program `name` under $TARN_BUILD_DIR (searched two folders deep);
// empty when it is not there.
std::string built_program(const std::string& name);

}  // namespace harness
