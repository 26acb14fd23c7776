// The lister's command line: the environment variable's text or the
// arguments, with option groups, exclusions, batch strings and file specs on
// a small real drive. Every spec that parses is normalised once and for all.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "settings/defaults.h"
#include "tarn/entry_format.h"
#include "tarn/file_spec.h"
#include "tarn/options.h"
#include "tarn/run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::use_test_drive();
  fuzz::FuzzInput input(data, size);
  // The first byte says whether the text is the environment variable's value
  // (it then stands in for argument zero) or arguments alone.
  const bool from_environment = input.byte() & 1;
  std::vector<std::string> args{"tarn"};
  std::optional<std::string> variable;
  if (from_environment) variable = input.text();
  for (std::string& arg : fuzz::split_arguments(input.rest())) args.push_back(std::move(arg));

  tarn::PreparedArguments prepared =
      tarn::prepare_arguments(args, [&](const std::string&) { return variable; });
  tarn::Lister lister = tarn::make_lister(settings::default_settings());
  const tarn::ParseResult result = tarn::parse_arguments(lister, prepared.args, prepared.first);
  FUZZ_CHECK(result.exit_code == 0 || result.exit_code == 1);

  for (const tarn::FileSpec& spec : lister.spec_table) {
    FUZZ_CHECK(spec.drive.size() == 2 && spec.drive[1] == ':');
    FUZZ_CHECK(!spec.dir.empty() && spec.dir.front() == '\\' && spec.dir.back() == '\\');
    FUZZ_CHECK(spec.dir_path == spec.drive + spec.dir);
    // The pattern keeps its whole name in the path; the name part is cut.
    FUZZ_CHECK(spec.path.rfind(spec.dir_path, 0) == 0);
    // A normalised spec is its own normal form.
    std::string again = spec.path;
    FUZZ_CHECK(tarn::normalize_spec(again));
    FUZZ_CHECK(again == spec.path);
  }
  for (const std::string& ext : lister.exclusion_table)
    FUZZ_CHECK(ext.empty() || ext.front() == '.');
  return 0;
}
