// However a program ends, the terminal is left as it was found: modes,
// cursor shown, colours reset. Without any terminal nothing waits for keys.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/e2e/foundation_demo.h"

namespace foundation {
namespace {

using harness::Millis;

struct ExitPath {
  const char* name;
  std::vector<std::string> args;
  const char* ready_text;  // written once the program runs
  std::string keys;        // typed to end the run, or
  int signal;              // sent to end it
  const char* status;      // expected; nullptr: ended by the signal or an exit code other than 0
};

TEST(FoundationExit, TerminalIsRestoredOnEveryExitPath) {
  const ExitPath paths[] = {
      {"return from main", {"return", "0"}, "Returning", "", 0, "exit 0"},
      {"exit code", {"exitcode", "3"}, "Exiting", "", 0, "exit 3"},
      {"normal end after keys", {"keys"}, "Keys:", "q", 0, "exit 0"},
      {"Ctrl-C at a key wait", {"keys"}, "Keys:", "\x03", 0, "exit 255"},
      {"Ctrl-C at line input", {"line"}, "Name:", "ab\x03", 0, "exit 255"},
      {"SIGINT", {"break"}, "Counting:", "", SIGINT, "exit 255"},
      {"SIGTERM", {"keys"}, "Keys:", "", SIGTERM, nullptr},
      {"SIGHUP", {"keys"}, "Keys:", "", SIGHUP, nullptr},
      {"SIGTERM while drawing", {"break"}, "Counting:", "", SIGTERM, nullptr},
  };
  for (const ExitPath& path : paths) {
    SCOPED_TRACE(path.name);
    auto s = start_demo(path.args);
    ASSERT_TRUE(s);
    // Seen in everything written, as the counter scrolls its heading away.
    ASSERT_TRUE(s->wait_until([&] {
      return s->terminal_output().find(path.ready_text) != std::string::npos;
    })) << s->dump();
    if (path.ready_text == std::string("Keys:")) {
      EXPECT_TRUE(s->wait_until([&] { return s->modes_now() != s->modes_at_start(); }))
          << "keys are read raw at a key wait";
    }
    if (!path.keys.empty()) {
      ASSERT_TRUE(s->send(path.keys));
    }
    if (path.signal != 0) {
      ASSERT_TRUE(s->signal(path.signal));
    }
    harness::ExitStatus status = s->wait_exit();
    if (path.status != nullptr) {
      EXPECT_EQ(status.describe(), path.status);
    } else {
      EXPECT_TRUE(status.how == harness::ExitStatus::How::Signalled ||
                  (status.how == harness::ExitStatus::How::Exited && status.code != 0))
          << "a run ended by a signal is no success: " << status.describe();
    }
    EXPECT_EQ(s->modes_now(), s->modes_at_start());
    EXPECT_TRUE(s->screen().cursor_visible());
    EXPECT_TRUE(s->screen().pen_is_default()) << "colours reset";
    EXPECT_FALSE(s->screen().alt_screen());
  }
}

TEST(FoundationExit, ClosedTerminalEndsTheProgram) {
  // At a key wait and in the middle of drawing: the terminal window goes
  // away, and the program must neither hang nor spin.
  for (const char* mode : {"keys", "break"}) {
    SCOPED_TRACE(mode);
    auto s = start_demo({mode});
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_until([&] { return !s->terminal_output().empty(); }));
    s->settle(Millis(50), Millis(300));  // the counter never settles; it has started
    s->hang_up();
    harness::ExitStatus status = s->wait_exit(Millis(3000));
    EXPECT_NE(status.how, harness::ExitStatus::How::TimedOut);
  }
}

struct PlainCase {
  std::vector<std::string> args;
  const char* out;
  const char* status;
};

TEST(FoundationExit, WithoutATerminalNothingWaits) {
  // Every key wait goes on at once as if Enter were pressed, and no screen
  // output reaches standard output.
  const PlainCase cases[] = {
      {{"keys"}, "keys: 13\n", "exit 0"},     {{"line"}, "line: []\n", "exit 0"},
      {{"window"}, "window: 13\n", "exit 0"}, {{"colors"}, "colors done\n", "exit 0"},
      {{"exitcode", "7"}, "", "exit 7"},      {{"return", "4"}, "", "exit 4"},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.args.front());
    harness::PlainOptions options;
    options.program = demo_path();
    ASSERT_FALSE(options.program.empty()) << "consoledemo not found under TARN_BUILD_DIR";
    options.args = c.args;
    options.env = {{"TERM", "xterm-256color"}};
    options.timeout = Millis(5000);
    harness::PlainResult r = harness::run_plain(options);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.status.describe(), c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
}  // namespace foundation
