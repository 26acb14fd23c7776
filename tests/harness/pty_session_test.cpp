// The harness against ordinary shell programs: what they write must land in
// the right cells, their terminal queries must be answered, keys must arrive
// byte for byte, and nothing may hang.
#include "tests/harness/pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

namespace harness {
namespace {

// A failed start is recorded here but does not stop the calling test, so callers need ASSERT_TRUE
// before they use the pointer.
std::unique_ptr<PtySession> start_shell(const std::string& script, PtyOptions options = {}) {
  options.program = "/bin/sh";
  options.args = {"-c", script};
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

TEST(PtySession, ColoursAndAttributesLandInTheirCells) {
  // Renditions add up until a 0 resets them: 93;44 gives B foreground 8+3=11 on 4, and 5;7 gives C
  // blink and reverse while it keeps those colours. For D, the leading 0 clears everything before
  // bold and underline are set. The octal escapes are two UTF-8 characters of three bytes each.
  auto s = start_shell(
      "printf '\\033[34mA\\033[93;44mB\\033[5;7mC\\033[0;1;4mD\\033[0m\\n';"
      " printf '\\342\\224\\202\\342\\230\\272x'");
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_exit().exited_with(0));
  struct Case {
    int row, col;
    std::string expected;
  } cases[] = {
      {0, 0, "'A' fg=4 bg=default"},          {0, 1, "'B' fg=11 bg=4"},
      {0, 2, "'C' fg=11 bg=4 blink reverse"}, {0, 3, "'D' fg=default bg=default bold underline"},
      {0, 4, "' ' fg=default bg=default"},    {1, 0, "'│' fg=default bg=default"},
      {1, 1, "'☺' fg=default bg=default"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s->cell(c.row, c.col).describe(), c.expected) << "cell " << c.row << "," << c.col;
  }
  EXPECT_EQ(s->row(1), "│☺x");
  EXPECT_EQ(s->cursor(), (CursorPos{1, 3}));
  EXPECT_EQ(s->screen().find("x"), (CursorPos{1, 2})) << "columns count characters, not bytes";
  EXPECT_TRUE(s->screen().pen_is_default());

  auto coloured = start_shell("printf '\\033[5mblinking'");
  ASSERT_TRUE(coloured);
  ASSERT_TRUE(coloured->wait_exit().exited_with(0));
  EXPECT_FALSE(coloured->screen().pen_is_default()) << "a rendition left on must show";
}

TEST(PtySession, AnswersTheCursorPositionQuery) {
  // bash asks with ESC[6n and reads the report itself; without an answer the
  // read would time out and print nothing after "got=".
  PtyOptions options;
  // Needs bash for the read options used here. The cursor is first put at row 3, column 7, so the
  // answer is ESC[3;7R: -d R ends the read there and ${pos#*[} cuts up to the bracket, leaving
  // "3;7". Row 10 on the terminal is row 9 in the model, which counts from 0.
  options.program = "/bin/bash";
  options.args = {"-c",
                  "printf '\\033[3;7H'; IFS= read -rs -d R -t 3 -p $'\\033[6n' pos;"
                  " printf '\\033[10;1Hgot=%s' \"${pos#*[}\""};
  std::string error;
  auto s = PtySession::start(options, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->wait_exit().exited_with(0));
  EXPECT_EQ(s->row(9), "got=3;7") << s->dump();
}

TEST(PtySession, KeysArriveAsAnXtermSendsThem) {
  // od shows exactly the bytes the program read in raw mode.
  auto s = start_shell(
      "stty raw -echo; dd bs=1 count=34 2>/dev/null | od -An -tx1 -v | tr -d ' \\n'"
      "; stty sane");
  ASSERT_TRUE(s);
  // Gives stty time to switch to raw mode. Before that, the terminal would itself act on Enter,
  // Backspace and Ctrl-C instead of passing their bytes on.
  ASSERT_TRUE(s->settle());
  for (Key key : {Key::F1, Key::F4, Key::F5, Key::F10, Key::Up, Key::Left, Key::Home, Key::PageDown,
                  Key::Escape, Key::Enter, Key::Backspace, Key::CtrlC}) {
    ASSERT_TRUE(s->send_key(key));
  }
  ASSERT_TRUE(s->send("z"));
  ASSERT_TRUE(s->wait_exit().exited_with(0));
  EXPECT_EQ(s->row(0),
            "1b4f50"      // F1
            "1b4f53"      // F4
            "1b5b31357e"  // F5
            "1b5b32317e"  // F10
            "1b5b41"      // Up
            "1b5b44"      // Left
            "1b5b48"      // Home
            "1b5b367e"    // PgDn
            "1b0d7f03"    // Esc, Enter, Backspace, Ctrl-C
            "7a")
      << s->dump();
}

TEST(PtySession, IdleOnceTheProgramHasTakenTheKeysAndWaitsAgain) {
  // A program that answers each line after a pause: idle only once the
  // answer is there and it waits for the next line.
  auto s = start_shell("while read -r line; do sleep 0.3; echo \"got $line\"; done");
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_idle());
  for (const char* line : {"one", "two"}) {
    // The terminal is in its normal line mode, so it turns the carriage return into the newline
    // that ends the read. During the sleep the shell waits for a child, not for input, so
    // wait_idle does not take the pause for idleness.
    ASSERT_TRUE(s->send(std::string(line) + "\r"));
    ASSERT_TRUE(s->wait_idle());
    EXPECT_TRUE(s->screen().contains(std::string("got ") + line)) << s->dump();
  }
}

TEST(PtySession, ExitCodesSignalsAndTimeouts) {
  auto code = start_shell("exit 3");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->wait_exit().describe(), "exit 3");

  // $$ is the shell itself, so the signal ends the program being waited for, and the sleep is not
  // what decides the result.
  auto killed = start_shell("kill -TERM $$; sleep 5");
  ASSERT_TRUE(killed);
  EXPECT_EQ(killed->wait_exit().describe(), "signal 15");

  auto sleeper = start_shell("sleep 30");
  ASSERT_TRUE(sleeper);
  auto begin = std::chrono::steady_clock::now();
  // The limit of 300 ms is far below the 30 s sleep, so only the kill in wait_exit can end this in
  // time.
  EXPECT_EQ(sleeper->wait_exit(Millis(300)).describe(), "timed out (killed)");
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
  EXPECT_FALSE(sleeper->running());
}

TEST(PtySession, CtrlCReachesTheProgramThroughItsControllingTerminal) {
  // cat has surely started once it has copied a line back.
  PtyOptions options;
  options.program = "/bin/cat";
  std::string error;
  auto s = PtySession::start(options, &error);
  ASSERT_TRUE(s) << error;
  ASSERT_TRUE(s->send("ready\r"));
  ASSERT_TRUE(s->wait_for_text("ready"));
  // The terminal's echo alone can satisfy the wait above. The echo takes row 0 and cat's own copy
  // row 1, so output must settle before row 1 proves that cat is running.
  ASSERT_TRUE(s->settle());
  ASSERT_EQ(s->row(1), "ready") << s->dump();
  // The terminal driver turns this byte into SIGINT for the foreground process group, which
  // happens only if the pty is the controlling terminal.
  ASSERT_TRUE(s->send_key(Key::CtrlC));
  EXPECT_EQ(s->wait_exit().describe(), "signal 2");
}

TEST(PtySession, HangUpEndsTheSessionOfTheTerminal) {
  // The shell runs a trap only after its current command ends, so short sleeps keep the reaction
  // quick. The handler writes to /dev/null because the terminal is gone by then, and exit code 7
  // proves that it ran.
  auto s = start_shell(
      "trap 'echo hup > /dev/null; exit 7' HUP; echo ready; while :; do sleep 0.05; done");
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("ready"));
  s->hang_up();
  EXPECT_EQ(s->wait_exit().describe(), "exit 7");
  // The master descriptor is now -1, so write fails with an error that send does not retry, and it
  // returns at once.
  EXPECT_FALSE(s->send("x"));
}

TEST(PtySession, WaitingForTextThatNeverComesFailsInTime) {
  auto s = start_shell("echo something; sleep 30");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->wait_for_text("something"));
  EXPECT_FALSE(s->wait_for_text("else", Millis(200)));
  EXPECT_TRUE(s->settle(Millis(100)));
  // A program that never stops writing never settles.
  auto chatty = start_shell("while :; do echo x; sleep 0.01; done");
  ASSERT_TRUE(chatty);
  // Output about every 10 ms keeps restarting the 200 ms quiet period, so the 600 ms deadline
  // passes first.
  EXPECT_FALSE(chatty->settle(Millis(200), Millis(600)));
}

TEST(PtySession, ModesShowWhetherAProgramRestoredTheTerminal) {
  auto tidy = start_shell("old=$(stty -g); stty raw -echo; stty \"$old\"");
  ASSERT_TRUE(tidy);
  ASSERT_TRUE(tidy->wait_exit().exited_with(0));
  // The modes can still be read after the exit because the session keeps its own slave descriptor
  // open.
  EXPECT_EQ(tidy->modes_now(), tidy->modes_at_start());

  auto untidy = start_shell("stty raw -echo");
  ASSERT_TRUE(untidy);
  ASSERT_TRUE(untidy->wait_exit().exited_with(0));
  EXPECT_NE(untidy->modes_now(), untidy->modes_at_start());
}

TEST(PtySession, RedirectedStdoutKeepsTheTerminalAsControllingTerminal) {
  PtyOptions options;
  options.stdout_to = Redirect::pipe();
  options.stderr_to = Redirect::pipe();
  auto s = start_shell("echo to-stdout; echo to-stderr >&2; echo to-tty > /dev/tty", options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_exit().exited_with(0));
  EXPECT_EQ(s->captured_stdout(), "to-stdout\n");
  EXPECT_EQ(s->captured_stderr(), "to-stderr\n");
  // Only the line sent to /dev/tty may appear here; either piped line on the screen would mean
  // that a redirection failed.
  EXPECT_EQ(s->screen().text(), "to-tty");
}

TEST(PtySession, EnvironmentWorkingDirectoryAndSize) {
  PtyOptions options;
  options.env = {{"HARNESS_SET", "yes"}, {"HOME", std::nullopt}};
  options.cwd = "/usr";
  options.rows = 30;
  options.cols = 100;
  // TERM is not among the given changes, so the default shows. stty prints rows before columns,
  // hence "30 100".
  auto s = start_shell("echo \"$HARNESS_SET ${HOME-unset} $TERM $(pwd) $(stty size)\"", options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_exit().exited_with(0));
  EXPECT_EQ(s->row(0), "yes unset xterm-256color /usr 30 100");
}

TEST(PtySession, ResizeReachesTheProgram) {
  auto s = start_shell("trap 'stty size; exit 0' WINCH; echo ready; while :; do sleep 0.05; done");
  ASSERT_TRUE(s);
  // "ready" is printed after the trap is set, so the resize cannot arrive too early. It also fills
  // row 0, which puts the reported size on row 1.
  ASSERT_TRUE(s->wait_for_text("ready"));
  s->resize(40, 120);
  EXPECT_TRUE(s->wait_exit().exited_with(0));
  EXPECT_EQ(s->row(1), "40 120");
  EXPECT_EQ(s->screen().rows(), 40);
}

TEST(PtySession, ScrolledRowsAreKeptInTheScrollback) {
  PtyOptions options;
  options.rows = 5;
  auto s = start_shell("seq 1 8", options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_exit().exited_with(0));
  // Each of the eight numbers ends in a newline, so the cursor finishes on a ninth, empty row.
  // Nine rows on a screen of five push out four, 1 to 4, and leave 5 at the top.
  ASSERT_EQ(s->screen().scrollback().size(), 4u);
  EXPECT_EQ(s->screen().scrollback_text(0), "1");
  EXPECT_EQ(s->screen().scrollback_text(3), "4");
  EXPECT_EQ(s->row(0), "5");
}

TEST(PtySession, ProgramThatCannotRunIsReported) {
  PtyOptions options;
  options.program = "/nonexistent/program";
  std::string error;
  // The fork succeeds and only the exec fails, so this covers the errno sent back through the pipe
  // and a null result despite a child having existed.
  EXPECT_FALSE(PtySession::start(options, &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace harness
