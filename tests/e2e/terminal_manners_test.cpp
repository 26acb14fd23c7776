// How the programs treat a terminal that is not only theirs: a late reply to
// the cursor query is no key, a terminal that cannot move the cursor gets no
// escape sequence, text from outside never drives the terminal, and SIGQUIT,
// Ctrl-Z and fg leave the terminal's modes as they found them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using harness::Key;
using harness::Millis;

const std::string kPause = "Press any key to continue (or ESC to exit)";
const std::string kResetByEsc = std::string(1, '\x1b') + "c";  // ESC c resets a terminal

std::string program(const std::string& name) {
  const std::string path = harness::built_program(name);
  EXPECT_FALSE(path.empty()) << name << " not found under TARN_BUILD_DIR";
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TerminalManners : public testing::Test {
 protected:
  std::unique_ptr<harness::PtySession> start(const std::string& name, std::vector<std::string> args,
                                             harness::PtyOptions options = {}) {
    return e2e::start_on_drive(name, std::move(args), drive_, std::move(options));
  }
  // `name` run by bash with job control, the script's $0 being the program
  // and $1 a scratch directory.
  std::unique_ptr<harness::PtySession> start_in_job_shell(const std::string& name,
                                                          const std::string& script) {
    harness::PtyOptions options;
    options.args = {"-c", script, program(name), scratch_.path()};
    options.program = "/bin/bash";
    options.cwd = drive_.path();
    options.env["DOSDRIVES"] = drive_.dosdrives('C');
    options.env["TARN"] = std::nullopt;
    auto session = e2e::start_session(options);
    EXPECT_TRUE(session);
    return session;
  }
  bool scratch_has(const std::string& file, harness::PtySession& s) {
    return s.wait_until([&] { return std::filesystem::exists(scratch_.host_path(file)); },
                        Millis(20000));
  }
  harness::TempDrive drive_;
  harness::TempDrive scratch_;
};

// A reply held back past the lister's wait, whole or in pieces far apart (a
// slow link), is still a reply: it pages nothing on.
TEST_F(TerminalManners, ALateCursorReplyIsNoKey) {
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(drive_.write_file("f" + std::to_string(10 + i), ""));
  // Where the reply is cut: nowhere, after "ESC [", amid the digits, before "R".
  constexpr size_t kBeforeR = std::string::npos;
  for (const size_t where : {size_t{0}, size_t{2}, size_t{3}, kBeforeR}) {
    SCOPED_TRACE(where);
    // The terminal's waits at a tenth: the query gives up after 50 ms, and
    // a reply that has begun waits 100 ms for its rest.
    harness::PtyOptions options;
    options.hold_replies = true;
    options.env["DOSTERMWAIT"] = "10";
    auto s = start("tarn", {"-1"}, options);
    ASSERT_TRUE(s);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
    // The prompt shows a moment before the lister waits for a key with the
    // terminal out of echo mode: bytes sent before that would be echoed.
    ASSERT_TRUE(s->wait_idle()) << s->dump();
    std::this_thread::sleep_until(started + Millis(70));
    const std::string reply = s->take_held_replies();
    ASSERT_NE(reply.find('R'), std::string::npos) << "the lister asked where the cursor is";
    const size_t cut = where == kBeforeR ? reply.size() - 1 : where;
    ASSERT_LT(cut, reply.size());
    if (cut > 0) {
      ASSERT_TRUE(s->send(reply.substr(0, cut)));
      std::this_thread::sleep_for(Millis(30));
    }
    ASSERT_TRUE(s->send(reply.substr(cut)));
    ASSERT_TRUE(s->settle(Millis(150)));  // past the 100 ms a begun reply waits
    EXPECT_TRUE(s->running()) << "the reply paged on";
    EXPECT_EQ(s->row(24), kPause) << s->dump();
    ASSERT_TRUE(s->send_key(Key::Escape));
    EXPECT_EQ(s->wait_exit().describe(), "exit 0");
    EXPECT_EQ(s->modes_now(), s->modes_at_start());
  }
}

TEST_F(TerminalManners, ATerminalThatCannotMoveTheCursorGetsNoEscape) {
  ASSERT_TRUE(drive_.write_file("a.c", ""));
  const struct {
    std::vector<std::string> args;
    bool pauses;
  } cases[] = {{{}, false}, {{"-d"}, false}, {{"-?"}, true}};
  for (const auto& c : cases) {
    harness::PtyOptions options;
    options.env["TERM"] = "dumb";
    auto s = start("tarn", c.args, options);
    ASSERT_TRUE(s);
    if (c.pauses) {
      ASSERT_TRUE(s->wait_for_text(kPause)) << s->dump();
      ASSERT_TRUE(s->send("x"));
    }
    EXPECT_EQ(s->wait_exit().describe(), "exit 0");
    EXPECT_NE(s->terminal_output().find("TARN.EXE - Version 1.67"), std::string::npos);
    EXPECT_EQ(s->terminal_output().find('\x1b'), std::string::npos) << s->terminal_output();
    EXPECT_EQ(s->modes_now(), s->modes_at_start());
  }
}

TEST_F(TerminalManners, DemosWithoutAScreenEndAtOnceWithStatus1) {
  for (const char* demo : {"cyclic", "torus", "vallbyc", "vallby"}) {
    SCOPED_TRACE(demo);
    harness::PtyOptions options;
    options.env["TERM"] = "dumb";
    options.stderr_to = harness::Redirect::pipe();
    auto s = start(demo, {}, options);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->wait_exit().describe(), "exit 1");
    EXPECT_EQ(s->terminal_output().find('\x1b'), std::string::npos);
    EXPECT_EQ(std::count(s->captured_stderr().begin(), s->captured_stderr().end(), '\n'), 1)
        << s->captured_stderr();

    harness::PlainOptions plain;  // cron: no terminal at all
    plain.program = program(demo);
    plain.timeout = Millis(5000);
    const harness::PlainResult r = harness::run_plain(plain);
    EXPECT_EQ(r.status.describe(), "exit 1");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(TerminalManners, TextFromOutsideNeverDrivesTheTerminal) {
  ASSERT_TRUE(drive_.write_file("x\x1b]0;t\a.c", ""));
  const std::string title = "z:\x1b]0;title\a";
  const struct {
    std::vector<std::string> args;
    const char* shown;
  } cases[] = {
      {{"-k1p", title}, "error in path z:?]0;title?"},
      {{"-k1p"}, "?cWORK"},   // the volume label, plain
      {{"-1p"}, "?cWORK"},    // and in colour
      {{"-k1p"}, "x?]0;t?"},  // a name that would set the window title
      {{"-1p"}, "x?]0;t?"},
  };
  for (const auto& c : cases) {
    harness::PtyOptions options;
    options.env["DOSDRIVES"] = drive_.dosdrives('C', kResetByEsc + "WORK");
    auto s = start("tarn", c.args, options);
    ASSERT_TRUE(s);
    s->wait_exit();
    EXPECT_TRUE(s->screen().contains(c.shown)) << c.shown << "\n" << s->dump();
    const std::string& out = s->terminal_output();
    for (const std::string& raw : {std::string("\x1b]0;"), kResetByEsc}) {
      EXPECT_EQ(out.find(raw), std::string::npos) << c.shown;
    }
  }
}

TEST_F(TerminalManners, SigquitRestoresTheTerminal) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* ready;
  } cases[] = {{"tarn", {"-?"}, "Press any key"}, {"torus", {}, "Generation :"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    auto s = start(c.program, c.args);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text(c.ready)) << s->dump();
    ASSERT_NE(s->modes_now(), s->modes_at_start()) << "keys are read raw";
    ASSERT_TRUE(s->signal(SIGQUIT));
    EXPECT_EQ(s->wait_exit().describe(), "signal 3");
    EXPECT_EQ(s->modes_now(), s->modes_at_start());
  }
}

// Ctrl-Z at a pause and in a full-screen demo: the terminal is as the shell
// had it while the program is stopped, and fg takes it back. A picture of the
// screen layer (a colour listing's rows and pause, a full-screen demo) is
// drawn again over the shell's job lines; plain output is not its picture.
TEST_F(TerminalManners, CtrlZRestoresAndFgTakesTheTerminalBack) {
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(drive_.make_file("f" + std::to_string(i) + ".txt", 1));
  const std::string script =
      "stty -g > \"$1/before\"; set -m; \"$0\" ${ARGS}; stty -g > \"$1/stopped\"; fg; "
      "stty -g > \"$1/after\"; echo END";
  const struct {
    const char* program;
    const char* args;
    const char* ready;
    const char* end_key;
    const char* last_text;
    bool redrawn;
    bool still;  // the picture does not change while the program waits
  } cases[] = {
      {"tarn", "-?", "Press any key", "x", "NOTE: items with a * after the flag are TOGGLES", false,
       true},
      {"tarn", "-1 '*.txt'", "Press any key", "\x1b", "END", true, true},
      {"torus", "", "Generation :", "q", "END", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    std::string with_args = script;
    with_args.replace(with_args.find("${ARGS}"), 7, c.args);
    auto s = start_in_job_shell(c.program, with_args);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text(c.ready, Millis(20000))) << s->dump();
    if (c.still) {
      ASSERT_TRUE(s->settle());
    }
    const std::string picture = s->screen().text();
    ASSERT_TRUE(s->send("\x1a"));  // Ctrl-Z
    ASSERT_TRUE(scratch_has("stopped", *s)) << s->dump();
    // fg: the program has the terminal again, in its own modes.
    ASSERT_TRUE(s->wait_until([&] { return s->modes_now() != s->modes_at_start(); }, Millis(20000)))
        << s->dump();
    if (c.redrawn) {
      ASSERT_TRUE(s->wait_until(
          [&] {
            const std::string now = s->screen().text();
            return c.still ? now == picture
                           : !s->screen().contains("Stopped") && s->screen().contains(c.ready);
          },
          Millis(20000)))
          << s->dump();
    }
    ASSERT_TRUE(s->send(c.end_key));
    EXPECT_EQ(s->wait_exit(Millis(20000)).describe(), "exit 0");
    EXPECT_TRUE(s->screen().contains(c.last_text)) << s->dump();
    const std::string before = read_file(scratch_.host_path("before"));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(read_file(scratch_.host_path("stopped")), before);
    EXPECT_EQ(read_file(scratch_.host_path("after")), before);
    std::filesystem::remove(scratch_.host_path("stopped"));
  }
}

}  // namespace
