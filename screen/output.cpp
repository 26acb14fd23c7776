#include "screen/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace screen {
namespace {

// Large enough that a listing goes out in few system calls, small enough that
// a pause's prompt is never held back long (flush() sends it at once).
constexpr size_t kBufferBytes = 32 * 1024;

void write_to_stderr(const std::string& text) {
  // Standard error may be gone too; there is nothing left to tell then.
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(2, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void report_write_error(int error) {
  write_to_stderr(std::string("Write error: ") + std::strerror(error) + "\n");
}

}  // namespace

void write_error_line(std::string_view line) {
  std::string text(line);
  text += '\n';
  write_to_stderr(text);
}

bool CheckedOutput::write(std::string_view bytes) {
  if (failed_) return false;
  if (buffer_.size() + bytes.size() > kBufferBytes) {
    if (!flush()) return false;
    if (bytes.size() >= kBufferBytes) return write_out(bytes);
  }
  buffer_.append(bytes);
  return true;
}

bool CheckedOutput::flush() {
  if (failed_) return false;
  const bool ok = write_out(buffer_);
  buffer_.clear();
  return ok;
}

bool CheckedOutput::write_out(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor someone else made non-blocking: wait until it takes more.
      pollfd pfd{fd_, POLLOUT, 0};
      ::poll(&pfd, 1, -1);
      continue;
    }
    failed_ = true;
    if (n < 0 && errno == EPIPE) {
      broken_pipe_ = true;
    } else {
      report_write_error(n < 0 ? errno : EIO);
    }
    return false;
  }
  return true;
}

CheckedOutput& standard_output() {
  static CheckedOutput out(1);
  return out;
}

}  // namespace screen
