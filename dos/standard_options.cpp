#include "dos/standard_options.h"

#include <cerrno>

#include "dos/messages.h"

#ifndef TARN_SUITE_VERSION
#error "TARN_SUITE_VERSION must come from the build (the project's version)"
#endif

namespace dos {

StandardOption standard_option(int argc, const char* const* argv) {
  if (argc != 2 || argv[1] == nullptr) return StandardOption::None;
  const std::string_view arg = argv[1];
  if (arg == "--help") return StandardOption::Help;
  if (arg == "--version") return StandardOption::Version;
  return StandardOption::None;
}

std::string_view suite_version() {
  return TARN_SUITE_VERSION;
}

std::string version_line(std::string_view program) {
  std::string line(program);
  line += " (tarn suite) ";
  line += suite_version();
  line += '\n';
  return line;
}

int answer_standard_option(StandardOption option, std::string_view program,
                           std::string_view usage) {
  const std::string text =
      option == StandardOption::Help ? std::string(usage) : version_line(program);
  // A full disk or a closed descriptor is no answer: reported as every other
  // failed write of the suite is.
  if (write_standard_output(text)) return 0;
  report_system_error("Write error", errno);
  return 2;
}

}  // namespace dos
