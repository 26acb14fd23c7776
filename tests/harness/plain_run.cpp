/*
 * Runs a program without a terminal and gathers its output and errors through two pipes, with
 * input coming from a file. The parent first learns whether exec worked, then drains both pipes
 * together, then reaps the child. One deadline, set after the exec report, covers draining and
 * reaping; passing it kills the child and marks the result as timed out.
 */
#include "tests/harness/plain_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

// The given input as an unlinked temporary file, so that writing it can
// neither block nor raise SIGPIPE when the program does not read it all.
int input_from(const std::optional<std::string>& bytes) {
  // No input means end of file at once, as an empty string also gives through an empty file.
  if (!bytes) return open("/dev/null", O_RDONLY | O_CLOEXEC);
  char name[] = "/tmp/harness-stdin-XXXXXX";
  int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) return -1;
  unlink(name);
  size_t done = 0;
  while (done < bytes->size()) {
    ssize_t len = write(fd, bytes->data() + done, bytes->size() - done);
    if (len <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<size_t>(len);
  }
  // The child inherits this descriptor's offset, so without the rewind it would start reading at
  // the end.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

PlainResult run_plain(const PlainOptions& options) {
  PlainResult result;
  int in = input_from(options.stdin_bytes);
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  int report[2] = {-1, -1};
  if (in < 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 ||
      pipe2(report, O_CLOEXEC) != 0) {
    result.error = std::string("cannot prepare streams: ") + std::strerror(errno);
    for (int fd : {in, out[0], out[1], err[0], err[1], report[0], report[1]}) {
      if (fd >= 0) close(fd);
    }
    return result;
  }

  EnvChanges env = options.env;
  // try_emplace adds an entry only for names the caller left out, so a test's own COLUMNS stays.
  for (const char* name : {"COLUMNS", "LINES", "NO_COLOR", "DOSADAPTER", "DOSDRIVES"}) {
    env.try_emplace(name, std::nullopt);
  }
  ExecPlan plan(options.program, options.args, env, options.cwd);

  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // a new session has no controlling terminal until it opens one
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    exec_child(plan, report[1]);
  }
  // While the parent held a write end, its reads would never see end of file.
  for (int fd : {in, out[1], err[1], report[1]}) close(fd);
  if (pid < 0) {
    result.error = std::string("fork: ") + std::strerror(errno);
    for (int fd : {out[0], err[0], report[0]}) close(fd);
    return result;
  }
  int exec_errno = read_exec_error(report[0]);
  close(report[0]);

  auto deadline = Clock::now() + options.timeout;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  bool timed_out = false;
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    // Waits are cut to 60 s and recomputed: a 90 s timeout polls for 60000 ms, then for about
    // 30000.
    int ready = poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 60'000)));
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      ssize_t len = read(fds[i].fd, buffer, sizeof buffer);
      if (len > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(len));
      } else if (len == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;  // poll ignores negative descriptors
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }

  // Streams closed does not mean the program has ended: wait out the rest.
  int status = 0;
  // WNOHANG with short sleeps keeps the deadline in force, which a blocking waitpid would not.
  while (!timed_out) {
    pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid || (got < 0 && errno != EINTR)) break;
    if (Clock::now() >= deadline) {
      timed_out = true;
    } else {
      usleep(5000);
    }
  }
  if (timed_out) {
    // After setsid the child leads a group numbered pid, so the negative number also reaches
    // descendants still in it.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    result.status.how = ExitStatus::How::TimedOut;
  } else {
    result.status = ExitStatus::from_wait(status);
  }
  // A failed exec overrides whatever status was gathered, even a timeout.
  if (exec_errno != 0) {
    result.error = options.program + ": " + std::strerror(exec_errno);
    result.status = ExitStatus{};
  }
  return result;
}

}  // namespace harness
