#include "dos/standard_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
  // A full disk or a closed descriptor is no answer: the caller must learn
  // that nothing arrived, as from every other write of the suite.
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (written) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "Write error: %s\n", std::strerror(error));
  return 2;
}

}  // namespace dos
