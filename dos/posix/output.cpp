// The standard streams and error texts on POSIX.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/host_output.h"

namespace dos {

// Writes straight to the descriptor, past any stdio buffer; on false, part of the text may already
// be out.
bool write_stream(StandardStream stream, std::string_view text) {
  const int fd = stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      // A signal came before any byte was written: the same text is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string host_error_text(int error_number) {
  return std::strerror(error_number);
}

}  // namespace dos
