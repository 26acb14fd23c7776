#include "dos/messages.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dos {

namespace {

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool write_standard_output(std::string_view text) {
  return write_all(STDOUT_FILENO, text);
}

std::string system_error_text(int error_number) {
  if (error_number == 0) return "Unknown error";
  return std::strerror(error_number);
}

void report_system_error(std::string_view message, int error_number) {
  std::string report(message);
  report += ": ";
  report += system_error_text(error_number);
  report += '\n';
  // Nowhere is left to report a failure of standard error itself.
  (void)write_all(STDERR_FILENO, report);
}

}  // namespace dos
