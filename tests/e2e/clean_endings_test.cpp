// Every end of a full-screen program (a key, Ctrl-C, SIGTERM), and Esc or
// Ctrl-C at a plain pause, leaves the shell's next text on a fresh line below
// what the program drew, never inside it; the statuses stay as they were.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/scrubber_expected.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using harness::Key;
using harness::Millis;

// Each test starts a program in a pseudo-terminal, waits for text that shows it has got far
// enough, ends it with a key or a signal, and looks at the screen only after wait_exit has
// returned. The demos, the colour pause and the cleanup question run directly, so the cursor left
// behind is checked; two tests run their program under /bin/sh instead and look for the shell's
// own echo. The pause text serves both to wait for the prompt and to find its row afterwards.
const std::string kPause = "Press any key to continue (or ESC to exit)";

// The cursor, where the shell writes next, is at column 0 of a row that has
// nothing on it, with nothing below it either (blanks on the terminal's own
// background or the PC's black).
void expect_fresh_line_below(const harness::PtySession& s) {
  const harness::CursorPos at = s.cursor();
  EXPECT_EQ(at.col, 0) << s.dump();
  // Starts at the cursor's own row, so the picture left above it is not looked at.
  for (int r = at.row; r < s.screen().rows(); ++r) {
    for (int c = 0; c < s.screen().cols(); ++c) {
      const harness::ScreenCell cell = s.cell(r, c);
      // The first cell that fails leaves this helper, which gives one dump instead of one for each
      // remaining cell.
      ASSERT_TRUE(cell.text == " " && (cell.bg == harness::kDefaultColor || cell.bg == 0))
          << r << "," << c << " " << cell.describe() << "\n"
          << s.dump();
    }
  }
}

std::unique_ptr<harness::PtySession> start(const std::string& program, int rows = 25,
                                           std::vector<std::string> args = {}) {
  harness::PtyOptions options;
  options.program = harness::built_program(program);
  options.args = std::move(args);
  options.rows = rows;
  // Checked before starting, so a program that was not built is reported by name.
  if (options.program.empty()) {
    ADD_FAILURE() << program << " not found under TARN_BUILD_DIR";
    return nullptr;
  }
  auto session = e2e::start_session(options);
  EXPECT_TRUE(session);
  return session;
}

// Answers every question of the epidemic dialogue with Enter until the
// picture runs.
void run_epidemic_picture(harness::PtySession& s, int questions) {
  // Row 0 holds the title, so question n stands on row n. Only the start of the prompt is
  // compared, which fits both programs and any value shown.
  for (int row = 1; row <= questions; ++row) {
    ASSERT_TRUE(s.wait_until([&] { return s.row(row).starts_with("Ange "); })) << s.dump();
    ASSERT_TRUE(s.send_key(Key::Enter));
  }
  ASSERT_TRUE(s.wait_until([&] {
    const std::string row = s.row(24);
    // The size test must come before row[14]. A blank or '1' there does not pass, so the picture
    // has moved on at least once before the caller interrupts it.
    return row.starts_with("Generation:") && row.size() >= 15 && row[14] >= '2';
  })) << s.dump();
}

TEST(CleanEndings, DemosEndedByAKeyOrCtrlC) {
  // The picture fills the terminal (scrolled up by one row at the end) or is
  // shorter than it (the cursor goes to the row below it).
  for (const int rows : {25, 60}) {
    SCOPED_TRACE(rows);
    auto torus = start("torus", rows);
    ASSERT_TRUE(torus);
    ASSERT_TRUE(torus->wait_for_text("Generation :")) << torus->dump();
    ASSERT_TRUE(torus->send("q"));
    EXPECT_EQ(torus->wait_exit().describe(), "exit 0");
    expect_fresh_line_below(*torus);
    EXPECT_TRUE(torus->screen().contains("Generation :")) << "the last picture stays";

    // The same program again in a new session: a plain key gives status 0, Ctrl-C gives 255, and
    // both must leave the cursor on a fresh line.
    auto broken = start("torus", rows);
    ASSERT_TRUE(broken);
    ASSERT_TRUE(broken->wait_for_text("Generation :")) << broken->dump();
    ASSERT_TRUE(broken->send_key(Key::CtrlC));
    EXPECT_EQ(broken->wait_exit().describe(), "exit 255");
    expect_fresh_line_below(*broken);

    auto cyclic = start("cyclic", rows);
    ASSERT_TRUE(cyclic);
    ASSERT_TRUE(cyclic->wait_for_text("Generation: ")) << cyclic->dump();
    ASSERT_TRUE(cyclic->send_key(Key::CtrlC));
    EXPECT_EQ(cyclic->wait_exit().describe(), "exit 255");
    // The echoed ^C has to stand above the cursor's row, because the next check wants everything
    // from that row down blank.
    EXPECT_TRUE(cyclic->screen().contains("^C")) << cyclic->dump();
    expect_fresh_line_below(*cyclic);
  }
  // The number is how many prompts come before the picture: vallbyc also asks for the steps. With
  // 4 for vallby, the wait for a prompt on row 4 would fail.
  for (const auto& [program, questions] :
       std::vector<std::pair<std::string, int>>{{"vallbyc", 4}, {"vallby", 3}}) {
    SCOPED_TRACE(program);
    auto s = start(program);
    ASSERT_TRUE(s);
    run_epidemic_picture(*s, questions);
    ASSERT_TRUE(s->send_key(Key::CtrlC));
    EXPECT_EQ(s->wait_exit().describe(), "exit 255");
    expect_fresh_line_below(*s);
  }
}

TEST(CleanEndings, TheShellGoesOnBelowThePicture) {
  // What a user sees: the shell's own text after the program's end.
  harness::PtyOptions options;
  options.program = "/bin/sh";
  // Passed through the environment and quoted in the script, so the path needs no escaping of its
  // own.
  options.env["TORUS"] = harness::built_program("torus");
  options.args = {"-c", "\"$TORUS\"; echo \"after=$?\""};
  auto s = e2e::start_session(options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Generation :")) << s->dump();
  ASSERT_TRUE(s->send("q"));
  // This is the status of the shell, whose last command is echo; the status of torus is the number
  // in "after=0".
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  const auto after = s->screen().find("after=0");
  ASSERT_TRUE(after) << s->dump();
  EXPECT_EQ(after->col, 0);
  EXPECT_GT(after->row, s->screen().find("Generation :")->row);
  // The whole row is compared, so leftovers of the picture beside the shell's text would fail
  // here.
  EXPECT_EQ(s->row(after->row), "after=0") << s->dump();
}

TEST(CleanEndings, EscOrCtrlCAtAPlainPauseEndsThePromptsLine) {
  harness::TempDrive drive;
  const struct {
    Key key;
    const char* status;
  } cases[] = {{Key::Escape, "exit 1"}, {Key::CtrlC, "exit 255"}};
  // The shell itself ends with 0 in both cases. The program's status is read from the echoed text,
  // "after=1" for Esc and "after=255" for Ctrl-C.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    harness::PtyOptions options;
    options.program = "/bin/sh";
    options.cwd = drive.path();
    options.env["DOSDRIVES"] = drive.dosdrives('C');
    options.env["TARN"] = std::nullopt;
    options.env["TARN_PROGRAM"] = harness::built_program("tarn");
    options.args = {"-c", "\"$TARN_PROGRAM\" -?; echo \"after=$?\""};
    auto s = e2e::start_session(options);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
    // Lets the output go quiet first, so that the key meets the waiting prompt and not a program
    // still writing.
    ASSERT_TRUE(s->settle());
    ASSERT_TRUE(s->send_key(c.key));
    EXPECT_EQ(s->wait_exit().describe(), "exit 0");
    const auto prompt = s->screen().find(kPause);
    const auto after =
        s->screen().find(std::string("after=") + (c.key == Key::Escape ? "1" : "255"));
    ASSERT_TRUE(prompt && after) << s->dump();
    EXPECT_EQ(after->col, 0) << s->dump();
    EXPECT_GT(after->row, prompt->row) << s->dump();
  }
}

TEST(CleanEndings, SigtermAtAColourPauseEndsThePromptsLine) {
  harness::TempDrive drive;
  // Enough files to make the listing stop at the pause prompt, which the test depends on.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(drive.write_file("f" + std::to_string(i) + ".txt", ""));
  harness::PtyOptions options;
  options.program = harness::built_program("tarn");
  options.args = {"-1"};
  options.cwd = drive.path();
  options.env["DOSDRIVES"] = drive.dosdrives('C');
  options.env["TARN"] = std::nullopt;
  auto s = e2e::start_session(options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
  ASSERT_TRUE(s->settle());
  ASSERT_TRUE(s->signal(SIGTERM));
  // No shell stands between here, so the signal goes to the program itself, and it must still
  // count as ended by that signal after tidying the screen.
  EXPECT_EQ(s->wait_exit().describe(), "signal 15");
  // The prompt is looked up after the end, so any scrolling has moved it and the cursor alike: a
  // prompt on row 23 wants the cursor at row 24, column 0.
  EXPECT_EQ(s->cursor(), (harness::CursorPos{s->screen().find(kPause)->row + 1, 0})) << s->dump();
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
}

TEST(CleanEndings, CtrlCOrSigtermAtACleanupQuestion) {
  for (const bool by_signal : {false, true}) {
    SCOPED_TRACE(by_signal ? "SIGTERM" : "Ctrl-C");
    // A new drive for each pass, so that A.BAK is there to be asked about both times.
    harness::TempDrive drive;
    ASSERT_TRUE(drive.write_file("A.BAK", "aa"));
    auto s = scrubber_expected::start_scrubber({"d:", "/p", "/n"},
                                               {{"DOSDRIVES", drive.dosdrives('D')}}, drive.path());
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Delete A.BAK? (Y/N)")) << s->dump();
    ASSERT_TRUE(s->settle());
    if (by_signal) {
      ASSERT_TRUE(s->signal(SIGTERM));
      EXPECT_EQ(s->wait_exit().describe(), "signal 15");
    } else {
      ASSERT_TRUE(s->send_key(Key::CtrlC));
      EXPECT_EQ(s->wait_exit().describe(), "exit 255");
    }
    expect_fresh_line_below(*s);
    EXPECT_EQ(s->modes_now(), s->modes_at_start());
    // The drive name is still on the screen, so the program did not clear its picture on the way
    // out.
    EXPECT_TRUE(s->screen().contains("D:")) << "the last picture stays\n" << s->dump();
  }
}

}  // namespace
