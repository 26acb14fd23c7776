/*
 * Prepares a program start, carries it out in a forked child and turns the result into values that
 * tests can compare. The argument and environment arrays are built before the fork. The child then
 * resets its signals, marks descriptors close-on-exec, changes directory and execs. A failure
 * travels back as an errno over a pipe, while a successful exec closes that pipe and the parent
 * reads end of file. Separate helpers decode wait statuses, open redirect targets and look up
 * built programs.
 */
#include "tests/harness/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/close_range.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

extern char** environ;

namespace harness {

std::string ExitStatus::describe() const {
  switch (how) {
    case How::NotStarted:
      return "not started";
    case How::Exited:
      return "exit " + std::to_string(code);
    case How::Signalled:
      return "signal " + std::to_string(signal);
    case How::TimedOut:
      return "timed out (killed)";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  return out << status.describe();
}

ExitStatus ExitStatus::from_wait(int wait_status) {
  ExitStatus status;
  if (WIFEXITED(wait_status)) {
    status.how = How::Exited;
    status.code = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    status.how = How::Signalled;
    status.signal = WTERMSIG(wait_status);
  }
  return status;
}

ExecPlan::ExecPlan(const std::string& program, const std::vector<std::string>& args,
                   const EnvChanges& changes, std::string cwd)
    : cwd_(std::move(cwd)) {
  strings_.push_back(program);
  strings_.insert(strings_.end(), args.begin(), args.end());
  // Pointers are taken only after the last string is added, because a growing vector moves its
  // strings and would leave earlier pointers dangling.
  for (std::string& s : strings_) argv_.push_back(s.data());
  argv_.push_back(nullptr);

  std::map<std::string, std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string entry(*e);
    // Splits at the first '=', so "A=b=c" gives the name A and the value "b=c".
    size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  for (const auto& [name, value] : env) env_strings_.push_back(name + "=" + value);
  for (std::string& s : env_strings_) envp_.push_back(s.data());
  envp_.push_back(nullptr);
}

void exec_child(const ExecPlan& plan, int error_fd) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  // Ignored signals and the blocked mask survive exec, so both are reset here. The calls for
  // SIGKILL and SIGSTOP fail, which does no harm.
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  // Whatever the test runner holds open must not reach the program. The
  // error pipe is close-on-exec already, so it may be marked again.
#ifdef CLOSE_RANGE_CLOEXEC
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
#endif
  {
    for (int fd = 3; fd < 4096; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  // Comes before execve, so a relative program path is resolved against the new directory.
  if (plan.cwd() != nullptr && chdir(plan.cwd()) != 0) {
    int err = errno;
    ssize_t ignored = write(error_fd, &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  execve(plan.program(), plan.argv(), plan.envp());
  // Reached only when execve failed; errno is saved before write can change it.
  int err = errno;
  ssize_t ignored = write(error_fd, &err, sizeof err);
  (void)ignored;
  // _exit skips exit handlers and the flushing of stdio buffers copied from the parent.
  _exit(127);
}

// The parent must close its own write end first, or the read would never see end of file after a
// successful exec.
int read_exec_error(int error_fd) {
  int err = 0;
  ssize_t got;
  do {
    got = read(error_fd, &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof err) ? err : 0;
}

int open_redirect_target(const Redirect& redirect, bool for_input) {
  const char* path = redirect.kind == Redirect::Kind::Null ? "/dev/null" : redirect.path.c_str();
  int flags = for_input ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
  return open(path, flags | O_CLOEXEC, 0644);
}

// The base folder wins, then each subfolder is tried before its own children; among equal names at
// one level, directory order decides.
std::string built_program(const std::string& name) {
  const char* root = std::getenv("TARN_BUILD_DIR");
  if (root == nullptr || *root == '\0') return "";
  namespace fs = std::filesystem;
  auto runnable = [](const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
  };
  fs::path base(root);
  if (runnable(base / name)) return (base / name).string();
  std::error_code ec;
  for (const auto& level1 : fs::directory_iterator(base, ec)) {
    if (!level1.is_directory(ec)) continue;
    if (runnable(level1.path() / name)) return (level1.path() / name).string();
    for (const auto& level2 : fs::directory_iterator(level1.path(), ec)) {
      if (level2.is_directory(ec) && runnable(level2.path() / name)) {
        return (level2.path() / name).string();
      }
    }
  }
  return "";
}

}  // namespace harness
