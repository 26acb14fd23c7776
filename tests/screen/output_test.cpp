/*
 * Drives CheckedOutput against real descriptors: a device that is always full, a pipe drained
 * between writes, and a pipe whose reader has closed. The two failing cases run their writes
 * inside stderr_of, which points descriptor 2 at a pipe, to see what is reported.
 */
#include "screen/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace screen {
namespace {

// What the output wrote on standard error while `body` ran.
template <typename Body>
std::string stderr_of(Body body) {
  // Text buffered earlier must leave before descriptor 2 points at the pipe, or it would be
  // captured too.
  std::fflush(stderr);
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  const int saved = ::dup(2);
  ::dup2(pipe_fds[1], 2);
  body();
  ::dup2(saved, 2);
  ::close(saved);
  ::close(pipe_fds[1]);
  // Both write ends are closed by now, so the read below ends with 0; one left open would make it
  // wait forever.
  std::string text;
  char chunk[256];
  for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  ::close(pipe_fds[0]);
  return text;
}

TEST(CheckedOutput, AFailureIsReportedOnceAndLaterWritesAreRefused) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  CheckedOutput out(full);
  const std::string err = stderr_of([&] {
    // This only fills the buffer, so the full device is first noticed by the flush.
    EXPECT_TRUE(out.write("buffered, not yet written\n"));
    EXPECT_FALSE(out.flush());
    EXPECT_FALSE(out.write("more"));
    EXPECT_FALSE(out.flush());
  });
  EXPECT_TRUE(out.failed());
  EXPECT_FALSE(out.broken_pipe());
  EXPECT_EQ(err, "Write error: No space left on device\n");
  ::close(full);
}

TEST(CheckedOutput, LargeWritesArriveWholeAndInOrder) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += "line " + std::to_string(i) + "\n";
  expected += std::string(100000, 'x');  // larger than the buffer: written straight
  std::string got;
  {
    CheckedOutput out(pipe_fds[1]);
    // The reader drains the pipe in between, as a slow reader would.
    for (size_t at = 0; at < expected.size(); at += 4096) {
      // 118890 bytes in all make 30 pieces, the last cut by substr to 106.
      ASSERT_TRUE(out.write(std::string_view(expected).substr(at, 4096)));
      char chunk[65536];
      ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
      // O_NONBLOCK lets an empty pipe end this loop with -1; the write end is still open, so a
      // blocking read would hang.
      for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) got.append(chunk, n);
    }
    ASSERT_TRUE(out.flush());
  }
  ::close(pipe_fds[1]);
  char chunk[65536];
  ::fcntl(pipe_fds[0], F_SETFL, 0);
  for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) got.append(chunk, n);
  ::close(pipe_fds[0]);
  EXPECT_EQ(got, expected);
}

TEST(CheckedOutput, AReaderThatHasGoneIsNoErrorToReport) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ::close(pipe_fds[0]);
  // By default SIGPIPE would kill the test process; ignored, the write fails with EPIPE instead.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved {};
  ::sigaction(SIGPIPE, &ignore, &saved);
  CheckedOutput out(pipe_fds[1]);
  const std::string err = stderr_of([&] {
    out.write("x");
    EXPECT_FALSE(out.flush());
  });
  ::sigaction(SIGPIPE, &saved, nullptr);
  EXPECT_TRUE(out.failed());
  EXPECT_TRUE(out.broken_pipe());
  EXPECT_EQ(err, "");
  ::close(pipe_fds[1]);
}

}  // namespace
}  // namespace screen
