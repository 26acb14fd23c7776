// The cleanup program from both builds, the Linux one and the Windows one
// under wine: the confirmation, answered Y, then the run screen to
// "Finished", cell by cell against the same pictures, and the files that
// went exactly those a find expression selects for the same rules. Both run
// as the ordinary user over a fixture that user owns when the tests run as
// root.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/hosted_program.h"
#include "tests/e2e/scrubber_expected.h"
#include "tests/harness/temp_drive.h"

namespace {

using namespace scrubber_expected;
namespace fs = std::filesystem;

// Every file below `root`.
std::set<std::string> files_below(const std::string& root) {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) out.insert(entry.path().string());
  }
  return out;
}

// What find selects for backup files and empty ones, read-only files kept.
std::set<std::string> find_selection(const std::string& root) {
  const std::vector<std::string> paths = paths_printed(
      "find '" + root + "' -type f \\( -iname '*.bak' -o -empty \\) -perm -u=w -print0");
  return {paths.begin(), paths.end()};
}

class ScrubberHosts : public testing::TestWithParam<hosts::Host> {};

TEST_P(ScrubberHosts, ConfirmationRunScreenAndExactlyWhatFindSelects) {
  harness::TempDrive drive;
  // One chosen file on each level of a chain, so that the list shows them in
  // the order of the walk; beside them files that stay.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"OLD.BAK", "0123456789"},  {"A/RO.BAK", "ro"},           {"A/B/EMPTY.TXT", ""},
      {"A/B/C/FOO.BAK", "12345"}, {"A/B/C/D/Twin.Bak", "twin"}, {"KEEP.TXT", "keep"},
      {"A/notes.bakery", "keep"}, {"A/B/keep.c", "c"},          {"A/B/C/archive.bak.gz", "gz"},
  };
  for (const auto& [path, content] : files) ASSERT_TRUE(drive.write_file(path, content));
  ASSERT_TRUE(drive.apply("A/RO.BAK", {{}, 0444}));
  hand_over(drive.path());
  const hosts::HostedProgram scrubber(GetParam(), "scrubber", drive, harness::WineUser::kOrdinary);
  if (!scrubber.unavailable().empty()) GTEST_SKIP() << scrubber.unavailable();
  const std::set<std::string> before = files_below(drive.path());
  const std::set<std::string> selected = find_selection(drive.path());
  ASSERT_EQ(selected.size(), 4u);

  harness::PtyOptions options;
  options.env["DOSDRIVES"] = scrubber.drive_as('D');
  options.env["DOSDELAY"] = "0";
  auto s = scrubber.start({"d:"}, options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Is this as you wish?", scrubber.start_time())) << s->dump();
  ASSERT_TRUE(scrubber.wait_for_keys(*s)) << s->modes_now();
  ASSERT_TRUE(s->settle());
  const bool wine = scrubber.on_wine();
  const Canvas question =
      confirmation({"D:"}, {"BAK"},
                   {"Permission to Delete Will NOT be Asked", "Read Only Files Will NOT be Deleted",
                    "Zero Byte Files Will be Deleted", ".BAK Byte Files Will be Deleted"});
  expect_screen(*s, question, 0, wine);
  EXPECT_EQ(files_below(drive.path()), before) << "nothing goes before the answer";

  ASSERT_TRUE(s->send("y"));
  EXPECT_EQ(s->wait_exit(scrubber.start_time()).describe(), "exit 0") << s->dump();
  Canvas want = run_screen(4, 19, "D:", "Finished");
  const char* lines[] = {" OLD.BAK      deleted", " RO.BAK Read Only - Not Deleted",
                         " EMPTY.TXT    deleted", " FOO.BAK      deleted", " Twin.Bak     deleted"};
  for (int i = 0; i < 5; ++i) want.text(22, 9 + i, lines[i], kBlack, kCyan);
  expect_screen(*s, want, 0, wine);
  EXPECT_TRUE(s->screen().cursor_visible());

  std::set<std::string> deleted;
  const std::set<std::string> after = files_below(drive.path());
  for (const std::string& path : before) {
    if (!after.count(path)) deleted.insert(path);
  }
  EXPECT_EQ(deleted, selected);
}

ON_BOTH_HOSTS(ScrubberHosts);

}  // namespace
