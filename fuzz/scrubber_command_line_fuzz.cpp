// The cleanup program's command line: switches, drives and extensions.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "scrubber/choice.h"
#include "scrubber/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const uint32_t host_roots = input.word();  // which letters stand for the host root
  const std::vector<std::string> args = fuzz::split_arguments(input.rest());

  scrubber::RunSettings settings;
  const scrubber::CommandLineResult result = scrubber::parse_command_line(
      args,
      [&](char letter) {
        FUZZ_CHECK(letter >= 'A' && letter <= 'Z');
        return (host_roots >> ((letter - 'A') % 16)) & 1;
      },
      settings);
  if (result.error != scrubber::CommandLineError::kNone) return 0;
  // Lengths count characters (a UTF-8 sequence, or a byte that is not one).
  FUZZ_CHECK(scrubber::screen_text(result.argument).size() <= 90);
  FUZZ_CHECK(!settings.drive_list.empty());
  for (const std::string& drive : settings.drive_list) {
    FUZZ_CHECK(drive.size() == 2 && drive[0] >= 'A' && drive[0] <= 'Z' && drive[1] == ':');
  }
  FUZZ_CHECK(!settings.extension_list.empty());
  for (const std::string& ext : settings.extension_list) {
    FUZZ_CHECK(scrubber::screen_text(ext).size() <= 3);
    for (char c : ext) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
  }
  FUZZ_CHECK(settings.keep_bak || settings.extension_list.back() == "BAK");
  return 0;
}
