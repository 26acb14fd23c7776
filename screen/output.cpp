#include "screen/output.h"

#include "screen/host_stream.h"

namespace screen {
namespace {

// Large enough that a listing goes out in few system calls, small enough that
// a pause's prompt is never held back long (flush() sends it at once).
constexpr size_t kBufferBytes = 32 * 1024;

void write_to_stderr(const std::string& text) {
  // Standard error may be gone too; there is nothing left to tell then.
  write_stream(2, text);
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
  if (bytes.empty()) return true;
  const StreamWrite result = write_stream(fd_, bytes);
  if (result.status == StreamWrite::Status::Written) return true;
  failed_ = true;
  if (result.status == StreamWrite::Status::ReaderGone) {
    broken_pipe_ = true;
  } else {
    write_to_stderr("Write error: " + result.error + "\n");
  }
  return false;
}

CheckedOutput& standard_output() {
  static CheckedOutput out(1);
  return out;
}

}  // namespace screen
