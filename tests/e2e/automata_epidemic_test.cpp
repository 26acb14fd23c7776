// vallbyc and vallby in a terminal: the Swedish dialogue answered with keys,
// the picture, the key that stops it starting the next answer, and the end
// on g answered with 0; the Linux build, and the Windows build under wine.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/hosted_program.h"
#include "tests/harness/process.h"
#include "tests/harness/pty_session.h"

namespace {

using harness::Key;

class AutomataEpidemic : public testing::TestWithParam<hosts::Host> {
 protected:
  // The program showing its title, ready for keys; null after a failure or
  // with `skip` set when this host cannot run.
  std::unique_ptr<harness::PtySession> start_program(const std::string& name,
                                                     const std::string& title) {
    program_ = std::make_unique<hosts::HostedProgram>(GetParam(), name, drive_);
    if (!program_->unavailable().empty()) {
      skip_ = program_->unavailable();
      return nullptr;
    }
    auto s = program_->start({});
    if (!s) return s;
    EXPECT_TRUE(s->wait_for_text(title, program_->start_time())) << s->dump();
    EXPECT_TRUE(program_->wait_for_keys(*s)) << s->modes_now();
    EXPECT_EQ(s->row(0), title);
    return s;
  }
  harness::ExitStatus wait_exit(harness::PtySession& s) {
    return s.wait_exit(program_->start_time());
  }

  harness::TempDrive drive_;
  std::unique_ptr<hosts::HostedProgram> program_;
  std::string skip_;
};

// Waits for the prompt on its row, then types the answer and Enter.
void answer(harness::PtySession& s, int row, const std::string& prompt, const std::string& keys) {
  ASSERT_TRUE(s.wait_until([&] { return s.row(row) == prompt; })) << s.dump();
  ASSERT_TRUE(s.send(keys));
  ASSERT_TRUE(s.send_key(Key::Enter));
}

// Waits until the picture runs: the counter at column 15 of row 25 has moved on.
void wait_for_picture(harness::PtySession& s) {
  ASSERT_TRUE(s.wait_until([&] {
    const std::string row = s.row(24);
    return row.starts_with("Generation:") && row.size() >= 15 && row[14] >= '2' && row[14] <= '9';
  })) << s.dump();
}

TEST_P(AutomataEpidemic, ColourBuildDialogueAndPicture) {
  auto s = start_program("vallbyc", "VALLBY-C  eller Smittoleken.  Tallvik .. Mossklubben");
  if (!skip_.empty()) GTEST_SKIP() << skip_;
  ASSERT_TRUE(s);
  // Enter keeps every value shown.
  answer(*s, 1, "Ange konstant k1 (3):", "");
  answer(*s, 2, "Ange konstant k2 (1):", "");
  answer(*s, 3, "Ange konstant  g (1.000)", "");
  answer(*s, 4, "Ange hur många \"steg\" du vill ha (9):", "");
  wait_for_picture(*s);
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 80; ++c) ASSERT_EQ(s->cell(r, c).text, "█") << r << "," << c;
  }

  // The key that stops the picture is the first key of the k1 answer.
  ASSERT_TRUE(s->send("7"));
  ASSERT_TRUE(s->wait_until([&] { return s->row(1) == "Ange konstant k1 (3):7"; })) << s->dump();
  ASSERT_TRUE(s->send_key(Key::Enter));
  answer(*s, 2, "Ange konstant k2 (1):", "300");  // low 8 bits: 44
  answer(*s, 3, "Ange konstant  g (1.000)", "2.5");
  answer(*s, 4, "Ange hur många \"steg\" du vill ha (9):", "12");
  wait_for_picture(*s);

  // Enter stops this picture and, as the first key of the k1 answer, keeps 7.
  ASSERT_TRUE(s->send_key(Key::Enter));
  answer(*s, 2, "Ange konstant k2 (44):", "0");  // 0 would divide by zero: 44 stays
  ASSERT_EQ(s->row(1), "Ange konstant k1 (7):") << s->dump();
  answer(*s, 3, "Ange konstant  g (2.500)", "0");
  answer(*s, 4, "Ange hur många \"steg\" du vill ha (12):", "");
  EXPECT_EQ(wait_exit(*s).describe(), "exit 0");
  // Back in 80-column text with the normal font: a cleared screen.
  EXPECT_EQ(s->screen().text(), "") << s->dump();
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
  EXPECT_TRUE(s->screen().cursor_visible());
}

TEST_P(AutomataEpidemic, CharacterBuildAsksNoIllLevel) {
  auto s = start_program("vallby", "VALLBY  eller Smittoleken.  Tallvik .. Mossklubben");
  if (!skip_.empty()) GTEST_SKIP() << skip_;
  ASSERT_TRUE(s);
  answer(*s, 1, "Ange konstant k1 (3):", "");
  answer(*s, 2, "Ange konstant k2 (1):", "");
  answer(*s, 3, "Ange konstant  g (1.000)", "");
  wait_for_picture(*s);
  const std::set<std::string> levels = {"█", "▓", "▒", "░", "▼", "▲", "≡", "=", "-", " "};
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 80; ++c)
      ASSERT_TRUE(levels.count(s->cell(r, c).text))
          << r << "," << c << " " << s->cell(r, c).describe();
  }

  ASSERT_TRUE(s->send("x"));
  ASSERT_TRUE(s->wait_until([&] { return s->row(1) == "Ange konstant k1 (3):x"; })) << s->dump();
  ASSERT_TRUE(s->send_key(Key::Enter));  // not a number: k1 keeps 3
  answer(*s, 2, "Ange konstant k2 (1):", "");
  // Not a number: g becomes 0, which ends the program after this prompt.
  answer(*s, 3, "Ange konstant  g (1.000)", "nej");
  EXPECT_EQ(wait_exit(*s).describe(), "exit 0");
  EXPECT_EQ(s->screen().text(), "") << s->dump();
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
}

ON_BOTH_HOSTS(AutomataEpidemic);

}  // namespace
