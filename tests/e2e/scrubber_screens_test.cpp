// scrubber's screens in a terminal, cell by cell: each error screen, the
// confirmation screen for one and several drives and extensions and for
// lists too long to centre, its answers, the refusal of the host root by
// default, what a run without a terminal says, and the timed pauses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/scrubber_expected.h"
#include "tests/harness/plain_run.h"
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
  // The banner's rows hold the banner alone, whatever the lists' lengths.
  Canvas alone;
  banner(alone);
  for (int row = 0; row < 6; ++row) {
    std::string got, banner_row;
    for (int col = 0; col < 80; ++col) {
      got += s->cell(row, col).text;
      banner_row += alone.at(row, col).ch;
    }
    EXPECT_EQ(got, banner_row) << "row " << row + 1 << "\n" << s->dump();
  }
  EXPECT_FALSE(s->screen().cursor_visible());
  // Other keys, extended ones among them, are ignored; N leaves the screen as it is.
  ASSERT_TRUE(s->send("x\r"));
  ASSERT_TRUE(s->send_key(harness::Key::F1));
  ASSERT_TRUE(s->send("n"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();
  // A picture that reaches the last row moves up one, so that the shell
  // starts on a fresh line below it.
  bool last_row_used = false;
  for (int col = 0; col < 80; ++col) last_row_used |= want.at(24, col).ch != " ";
  expect_screen(*s, want, last_row_used ? 1 : 0);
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

TEST(ScrubberScreens, LongListsOnTheConfirmationStayBelowTheBanner) {
  // Past 8 entries the centred box would reach the banner; past 16 the screen
  // ends: the first 15 and "..." show.
  harness::TempDrive drive;
  const std::vector<std::string> options = {
      "Permission to Delete Will NOT be Asked", "Read Only Files Will NOT be Deleted",
      "Zero Byte Files Will be Deleted", ".BAK Byte Files Will be Deleted"};
  const struct {
    int drives;
    int extensions;  // named on the command line; BAK follows them
  } cases[] = {{9, 8}, {16, 15}, {25, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.drives << " drives, " << c.extensions + 1 << " extensions");
    std::vector<std::string> args, drives, exts;
    for (int i = 0; i < c.drives; ++i) {
      args.push_back(i % 2 ? "e:" : "d:");
      drives.push_back(i % 2 ? "E:" : "D:");
    }
    for (int i = 1; i <= c.extensions; ++i) {
      args.push_back("x" + std::to_string(i));
      exts.push_back("X" + std::to_string(i));
    }
    exts.push_back("BAK");
    for (std::vector<std::string>* list : {&drives, &exts}) {
      if (list->size() > 16) {
        list->resize(15);
        list->push_back("...");
      }
    }
    run_confirmation(args, drive.dosdrives('D') + ";" + drive.dosdrives('E'), drives, exts,
                     options);
  }
}

TEST(ScrubberScreens, WithoutATerminalNothingIsAskedAndTheUserIsTold) {
  // No controlling terminal (a new session, as cron runs it), or one that
  // cannot show the screen (TERM=dumb): a run that must ask says why it
  // deleted nothing; one that asks nothing (/N without /P) runs.
  constexpr const char* kNoTerminal = "No terminal to ask on: nothing was deleted.\n";
  const struct {
    bool dumb_terminal;  // else no terminal at all
    std::vector<std::string> args;
    bool deletes;
  } cases[] = {
      {false, {"d:"}, false}, {false, {"d:", "/p", "/n"}, false}, {false, {"d:", "/n"}, true},
      {true, {"d:"}, false},  {true, {"/p", "d:", "/n"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.dumb_terminal ? "TERM=dumb " : "no terminal ")
                                    << testing::PrintToString(c.args));
    harness::TempDrive drive;
    ASSERT_TRUE(drive.write_file("old.bak", "keep me"));
    const std::vector<std::string> command = scrubber_command(drive.path());
    ASSERT_FALSE(command.empty());
    std::vector<std::string> args(command.begin() + 1, command.end());
    args.insert(args.end(), c.args.begin(), c.args.end());
    const harness::EnvChanges env = {{"DOSDRIVES", drive.dosdrives('D')}, {"DOSDELAY", "0"}};
    std::string err;
    if (c.dumb_terminal) {
      harness::PtyOptions options;
      options.program = command.front();
      options.args = args;
      options.env = env;
      options.env["TERM"] = "dumb";
      options.stderr_to = harness::Redirect::pipe();
      auto s = e2e::start_session(options);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->wait_exit().describe(), "exit 0") << s->dump();
      err = s->captured_stderr();
    } else {
      harness::PlainOptions options;
      options.program = command.front();
      options.args = args;
      options.env = env;
      const harness::PlainResult r = harness::run_plain(options);
      ASSERT_EQ(r.error, "");
      EXPECT_EQ(r.status.describe(), "exit 0");
      EXPECT_EQ(r.out, "");
      err = r.err;
    }
    EXPECT_EQ(err, c.deletes ? "" : kNoTerminal);
    EXPECT_EQ(std::filesystem::exists(drive.host_path("old.bak")), !c.deletes);
  }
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

TEST(ScrubberScreens, WithoutATerminalAnErrorScreenAlsoSaysWhyOnStandardError) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "No drives were selected to clean.\n"},
      {{"d:", "toolong"}, "TOOLONG Is not a valid file extension.\n"},
      {{"1:"}, "1: Is not a valid drive identifier.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    harness::TempDrive drive;
    const std::vector<std::string> command = scrubber_command(drive.path());
    ASSERT_FALSE(command.empty());
    harness::PlainOptions options;
    options.program = command.front();
    options.args.assign(command.begin() + 1, command.end());
    options.args.insert(options.args.end(), c.args.begin(), c.args.end());
    options.env = {{"DOSDRIVES", drive.dosdrives('D')}, {"DOSDELAY", "0"}};
    const harness::PlainResult r = harness::run_plain(options);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.status.describe(), "exit 0");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
