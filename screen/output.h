// Standard output that never loses a byte silently. Every program writes what
// goes to standard output through here:
//  - each write is checked; the first failure (a full disk, a closed
//    descriptor, an I/O error) is reported once on standard error as
//    "Write error: " and the host's text, and from then on nothing more is
//    written and failed() holds: the program ends, by its own run function,
//    with kWriteErrorExitCode (finish_program in screen/pc.h does that);
//  - a reader that has gone away (EPIPE, with SIGPIPE ignored by whoever
//    started us; a closed pipe on Windows) is no error to report:
//    broken_pipe() holds, and the program ends quietly, as a pipeline
//    expects (by SIGPIPE on POSIX; on Windows, which has no such signal,
//    with kWriteErrorExitCode and no message);
//  - writes are whole: interrupted or partial writes are resumed;
//  - bytes go out as written: no CR is added before a line feed on any host.
#pragma once

#include <string>
#include <string_view>

namespace screen {

constexpr int kWriteErrorExitCode = 2;

class CheckedOutput {
 public:
  // Output to the descriptor `fd` (standard output unless a test gives another).
  explicit CheckedOutput(int fd = 1) : fd_(fd) {}
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Buffers `bytes`, writing out when the buffer is full. False once output
  // has failed (reported already); the bytes are then dropped.
  bool write(std::string_view bytes);
  // Writes out what is buffered. False once output has failed.
  bool flush();

  bool failed() const { return failed_; }
  bool broken_pipe() const { return broken_pipe_; }
  int fd() const { return fd_; }

 private:
  bool write_out(std::string_view bytes);

  int fd_;
  std::string buffer_;
  bool failed_ = false;
  bool broken_pipe_ = false;
};

// The process's standard output.
CheckedOutput& standard_output();

// Writes `line` and a line feed on standard error at once (a message for the
// user; the caller makes outside text in it safe for a terminal).
void write_error_line(std::string_view line);

}  // namespace screen
