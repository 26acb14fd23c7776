#include "dos/messages.h"

#include "dos/host_output.h"

namespace dos {

bool write_standard_output(std::string_view text) {
  return write_stream(StandardStream::kOutput, text);
}

std::string system_error_text(int error_number) {
  if (error_number == 0) return "Unknown error";
  return host_error_text(error_number);
}

void report_system_error(std::string_view message, int error_number) {
  std::string report(message);
  report += ": ";
  report += system_error_text(error_number);
  report += '\n';
  // Nowhere is left to report a failure of standard error itself.
  (void)write_stream(StandardStream::kError, report);
}

}  // namespace dos
