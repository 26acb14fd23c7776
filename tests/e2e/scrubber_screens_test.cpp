// scrubber's screens in a terminal, cell by cell: each error screen, the
// confirmation screen for one and several drives and extensions, its answers,
// the refusal of the host root by default, and the timed pauses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/scrubber_expected.h"
#include "tests/harness/temp_drive.h"

namespace {

using namespace scrubber_expected;

// Runs to its end with the given arguments; the last picture stays.
std::unique_ptr<harness::PtySession> ended(std::vector<std::string> args,
                                           harness::EnvChanges env = {}) {
  auto s = start_scrubber(std::move(args), std::move(env));
  if (s) {
    EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();
  }
  return s;
}

void expect_orderly_end(const harness::PtySession& s) {
  // The shell goes on at the start of a fresh line below the last picture.
  EXPECT_EQ(s.cursor().col, 0);
  for (int r = s.cursor().row; r < 25; ++r) EXPECT_EQ(s.row(r), "") << r << "\n" << s.dump();
  EXPECT_TRUE(s.screen().cursor_visible());
  EXPECT_EQ(s.modes_now(), s.modes_at_start());
}

TEST(ScrubberScreens, ErrorScreensInRedOnBlack) {
  harness::TempDrive drive;
  const struct {
    std::vector<std::string> args;
    int text_x;
    std::string text;
    int x1, x2;
  } cases[] = {
      {{}, 23, "No drives were selected to clean.", 21, 58},
      {{"1:", "c:"}, 22, "1: Is not a valid drive identifier.", 20, 59},
      {{"\xc3\xa4:", "c:"}, 22, "\xc3\xa4: Is not a valid drive identifier.", 20, 59},
      {{"d:", "temp"}, 23, "TEMP Is not a valid file extension.", 21, 58},
      {{"d:", "/b"}, 17, "No file extensions were selected for deletion.", 15, 64},
      {{"q:", "/n"}, 28, "Invalid Drive Specified", 26, 52},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto s = ended(c.args, {{"DOSDRIVES", drive.dosdrives('D')}});
    ASSERT_TRUE(s);
    Canvas want;
    want.text(c.text_x, 12, c.text, kRed, kBlack);
    want.box(c.x1, 11, c.x2, 13, true, kRed, kBlack);
    expect_screen(*s, want);
    expect_orderly_end(*s);
  }
}

TEST(ScrubberScreens, HostRootByDefaultIsRefusedBeforeAnythingElse) {
  // C: is the host root unless DOSDRIVES maps it: no confirmation, no walk.
  harness::TempDrive drive;
  auto s = ended({"d:", "c:", "/n"}, {{"DOSDRIVES", drive.dosdrives('D')}});
  ASSERT_TRUE(s);
  Canvas want;
  want.text(20, 12, "C: Is / by default; map it in DOSDRIVES.", kRed, kBlack);
  want.box(18, 11, 62, 13, true, kRed, kBlack);
  expect_screen(*s, want);
  expect_orderly_end(*s);
}

TEST(ScrubberScreens, HostRootMappedOnPurposeReachesTheConfirmation) {
  // An explicit C=/ is the user's choice: the confirmation is shown; N ends it.
  auto s = start_scrubber({"c:"}, {{"DOSDRIVES", "C=/"}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Is this as you wish?")) << s->dump();
  ASSERT_TRUE(s->send("n"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();
}

Canvas confirmation(const std::vector<std::string>& drives, const std::vector<std::string>& exts,
                    const std::vector<std::string>& options) {
  Canvas c;
  banner(c);
  const int n = static_cast<int>(drives.size());
  int g = (26 - n) / 2;
  c.box(10, g - 1, 15, g + n, false, kLightRed, kBlack);
  c.text(10, g - 2, "Drives", kLightRed, kBlack);
  for (int k = 0; k < n; ++k) c.text(12, g + k, drives[k], kLightRed, kBlack);
  c.box(19, 11, 60, 16, false, kLightRed, kBlack);
  c.text(35, 10, "Options", kLightRed, kBlack);
  for (int k = 0; k < 4; ++k) c.text(21, 12 + k, options[k], kLightRed, kBlack);
  const int m = static_cast<int>(exts.size());
  g = (26 - m) / 2;
  c.box(64, g - 1, 70, g + m, false, kLightRed, kBlack);
  c.text(65, g - 2, "Exten", kLightRed, kBlack);
  for (int k = 0; k < m; ++k) c.text(66, g + k, exts[k], kLightRed, kBlack);
  c.text(30, 21, "Is this as you wish?", kLightRed, kBlack);
  c.box(28, 20, 51, 22, true, kLightRed, kBlack);
  return c;
}

// Shows the confirmation for `args`, checks it cell by cell, and answers it:
// other keys first, extended ones among them, then N.
void run_confirmation(const std::vector<std::string>& args, const std::string& map,
                      const std::vector<std::string>& drives, const std::vector<std::string>& exts,
                      const std::vector<std::string>& options) {
  auto s = start_scrubber(args, {{"DOSDRIVES", map}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Is this as you wish?")) << s->dump();
  ASSERT_TRUE(s->settle());
  const Canvas want = confirmation(drives, exts, options);
  expect_screen(*s, want);
  EXPECT_FALSE(s->screen().cursor_visible());
  // Other keys, extended ones among them, are ignored; N leaves the screen as it is.
  ASSERT_TRUE(s->send("x\r"));
  ASSERT_TRUE(s->send_key(harness::Key::F1));
  ASSERT_TRUE(s->send("n"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();
  expect_screen(*s, want);
  expect_orderly_end(*s);
}

TEST(ScrubberScreens, ConfirmationForOneAndSeveralDrivesAndExtensions) {
  harness::TempDrive drive;
  const std::string map = drive.dosdrives('D') + ";" + drive.dosdrives('E');
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> drives, exts, options;
  } cases[] = {
      {{"d:"},
       {"D:"},
       {"BAK"},
       {"Permission to Delete Will NOT be Asked", "Read Only Files Will NOT be Deleted",
        "Zero Byte Files Will be Deleted", ".BAK Byte Files Will be Deleted"}},
      {{"/p", "d:", "tmp", "E:", "/r", "old", "/z", "d:", "$$$"},
       {"D:", "E:", "D:"},
       {"TMP", "OLD", "$$$", "BAK"},
       {"Permission to Delete Will be Asked", "Read Only Files Will be Deleted",
        "Zero Byte Files Will NOT be Deleted", ".BAK Byte Files Will be Deleted"}},
      {{"d:", "/B", "bak", "/x"},
       {"D:"},
       {"BAK"},
       {"Permission to Delete Will NOT be Asked", "Read Only Files Will NOT be Deleted",
        "Zero Byte Files Will be Deleted", ".BAK Byte Files Will NOT be Deleted"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    run_confirmation(c.args, map, c.drives, c.exts, c.options);
  }
}

TEST(ScrubberScreens, ConfirmationOfMoreExtensionsThanTheScreenHolds) {
  harness::TempDrive drive;
  std::vector<std::string> args = {"d:"};
  std::vector<std::string> shown;
  for (int i = 1; i <= 24; ++i) {
    args.push_back("e" + std::to_string(i));
    if (i <= 19) shown.push_back("E" + std::to_string(i));
  }
  shown.push_back("...");
  run_confirmation(args, drive.dosdrives('D'), {"D:"}, shown,
                   {"Permission to Delete Will NOT be Asked", "Read Only Files Will NOT be Deleted",
                    "Zero Byte Files Will be Deleted", ".BAK Byte Files Will be Deleted"});
}

TEST(ScrubberScreens, WithoutATerminalTheConfirmationAnswersNo) {
  harness::TempDrive drive;
  ASSERT_TRUE(drive.write_file("old.bak", "keep me"));
  const std::vector<std::string> command = scrubber_command(drive.path());
  ASSERT_FALSE(command.empty());
  std::string quoted;
  for (const std::string& word : command) quoted += "'" + word + "' ";
  harness::PtyOptions options;
  options.program = "/bin/sh";
  // setsid leaves the program without a controlling terminal.
  options.args = {"-c", "setsid -w " + quoted + "d: </dev/null >/dev/null 2>&1; echo rc=$?"};
  options.env["DOSDRIVES"] = drive.dosdrives('D');
  options.env["DOSDELAY"] = "0";
  std::string error;
  auto s = harness::PtySession::start(options, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_TRUE(s->screen().contains("rc=0")) << s->dump();
  EXPECT_TRUE(std::filesystem::exists(drive.host_path("old.bak")));
}

TEST(ScrubberScreens, PausesLastTheirTimeUnlessScaled) {
  harness::TempDrive drive;
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto s = ended({}, {{"DOSDELAY", std::nullopt}});
  ASSERT_TRUE(s);
  EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(2900));
  EXPECT_TRUE(s->screen().contains("No drives were selected to clean."));
}

}  // namespace
