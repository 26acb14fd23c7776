// DOSDRIVES and the drive map, DOS paths on a small real drive, and the 8.3
// pattern match.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dos/drives.h"
#include "dos/pattern.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::string dosdrives = input.text();
  const std::string path = input.text();
  const std::string pattern = input.text();
  const std::string name = input.rest();

  // The map is only parsed: its directories are anywhere on the host.
  for (const dos::DriveMapping& m : dos::parse_drive_map(dosdrives)) {
    FUZZ_CHECK(m.letter >= 'A' && m.letter <= 'Z');
    FUZZ_CHECK(m.host_root.empty() || (m.host_root.front() == '/' && m.host_root.back() != '/'));
  }

  fuzz::use_test_drive();
  const std::optional<dos::ResolvedPath> resolved = dos::resolve_path(path);
  const std::optional<std::string> absolute = dos::absolute_dos_path(path);
  const std::optional<std::string> host = dos::host_path(path);
  // The three agree on whether the drive exists.
  FUZZ_CHECK(resolved.has_value() == absolute.has_value());
  FUZZ_CHECK(resolved.has_value() == host.has_value());
  if (resolved) {
    FUZZ_CHECK(resolved->host == *host);
    FUZZ_CHECK(resolved->host.rfind(fuzz::test_drive(), 0) == 0);  // never above the drive
    FUZZ_CHECK(!resolved->at_root || resolved->components.empty());
    // The host path maps back to a DOS path on the same drive.
    const std::optional<std::string> back = dos::dos_path_of(resolved->host);
    FUZZ_CHECK(back.has_value());
  }

  const dos::NameKey key = dos::name_key(name);
  FUZZ_CHECK(key.name.size() <= 8 && key.ext.size() <= 3);
  const bool matched = dos::matches_pattern(pattern, name);
  // Every name matches "*.*"; a name without wildcards matches itself.
  FUZZ_CHECK(dos::matches_pattern("*.*", name) || name.empty());
  if (!dos::has_wildcards(name) && !name.empty()) FUZZ_CHECK(dos::matches_pattern(name, name));
  (void)matched;
  return 0;
}
