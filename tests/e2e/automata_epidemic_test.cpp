// vallbyc and vallby in a terminal: the Swedish dialogue answered with keys,
// the picture, the key that stops it starting the next answer, and the end
// on g answered with 0.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "tests/e2e/drive_session.h"
#include "tests/harness/process.h"
#include "tests/harness/pty_session.h"

namespace {

using harness::Key;

std::unique_ptr<harness::PtySession> start_program(const std::string& name) {
  harness::PtyOptions options;
  options.program = harness::built_program(name);
  if (options.program.empty()) {
    ADD_FAILURE() << name << " not found under TARN_BUILD_DIR";
    return nullptr;
  }
  auto session = e2e::start_session(options);
  EXPECT_TRUE(session);
  return session;
}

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

TEST(AutomataEpidemic, ColourBuildDialogueAndPicture) {
  auto s = start_program("vallbyc");
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("VALLBY-C  eller Smittoleken.  Tallvik .. Mossklubben"))
      << s->dump();
  EXPECT_EQ(s->row(0), "VALLBY-C  eller Smittoleken.  Tallvik .. Mossklubben");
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
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  // Back in 80-column text with the normal font: a cleared screen.
  EXPECT_EQ(s->screen().text(), "") << s->dump();
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
  EXPECT_TRUE(s->screen().cursor_visible());
}

TEST(AutomataEpidemic, CharacterBuildAsksNoIllLevel) {
  auto s = start_program("vallby");
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("VALLBY  eller Smittoleken.  Tallvik .. Mossklubben")) << s->dump();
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
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_EQ(s->screen().text(), "") << s->dump();
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
}

}  // namespace
