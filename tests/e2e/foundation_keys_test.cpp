// Keys typed at a real terminal reach the program as PC key codes; the
// console's line input edits as it echoes; Ctrl-C is Ctrl-Break.
#include <gtest/gtest.h>

#include "tests/e2e/foundation_demo.h"

namespace foundation {
namespace {

using harness::Key;
using harness::Millis;
using harness::Redirect;

TEST(FoundationKeys, KeysArriveAsPcCodes) {
  auto s = start_demo({"keys"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Keys:")) << s->dump();
  // One write per key, as a terminal sends them.
  for (Key key : {Key::F1,     Key::F2,     Key::F3,    Key::F4,       Key::F5,     Key::F6,
                  Key::F7,     Key::F8,     Key::F9,    Key::F10,      Key::Up,     Key::Down,
                  Key::Left,   Key::Right,  Key::Home,  Key::End,      Key::PageUp, Key::PageDown,
                  Key::Insert, Key::Delete, Key::Enter, Key::Backspace}) {
    ASSERT_TRUE(s->send_key(key));
  }
  ASSERT_TRUE(s->send("a"));
  ASSERT_TRUE(s->send("\x1bOA"));  // Up in keypad-transmit mode
  // A lone Esc is told from a sequence by the pause around it.
  ASSERT_TRUE(s->wait_until([&] { return s->row(2).ends_with("97 0 72"); })) << s->dump();
  ASSERT_TRUE(s->send_key(Key::Escape));
  ASSERT_TRUE(s->wait_until([&] { return s->row(2).ends_with("97 0 72 27"); })) << s->dump();
  ASSERT_TRUE(s->send("q"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  // The codes wrap at the right edge onto the next row.
  EXPECT_EQ(s->screen().row_text(1) + s->row(2),
            "0 59 0 60 0 61 0 62 0 63 0 64 0 65 0 66 0 67 0 68 "  // F1-F10
            "0 72 0 80 0 75 0 77 0 71 0 79 0 73 0 81 0 82 0 83 "  // arrows, Home-Del
            "13 8 97 0 72 27 113")
      << s->dump();
}

TEST(FoundationKeys, OtherTerminalsKeysAreReadToo) {
  // Sequences of terminals other than xterm, as their terminfo entries give them.
  struct Case {
    const char* term;
    const char* bytes;
    const char* codes;
  } cases[] = {
      {"linux", "\x1b[[A", "0 59"},   // F1 on the Linux console
      {"linux", "\x1b[1~", "0 71"},   // Home
      {"rxvt", "\x1b[11~", "0 59"},   // F1
      {"rxvt", "\x1b[7~", "0 71"},    // Home
      {"screen", "\x1b[1~", "0 71"},  // Home
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + (c.bytes + 1));
    harness::PtyOptions options;
    options.env = {{"TERM", c.term}};
    auto s = start_demo({"keys"}, options);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Keys:")) << s->dump();
    ASSERT_TRUE(s->send(c.bytes));
    ASSERT_TRUE(s->send("q"));
    EXPECT_EQ(s->wait_exit().describe(), "exit 0");
    EXPECT_EQ(s->row(1), std::string(c.codes) + " 113") << s->dump();
  }
}

TEST(FoundationKeys, KeysComeFromTheTerminalWhenStreamsAreRedirected) {
  harness::PtyOptions options;
  options.stdin_from = Redirect::null();
  options.stdout_to = Redirect::pipe();
  auto s = start_demo({"keys"}, options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Keys:")) << s->dump();
  ASSERT_TRUE(s->send_key(Key::F1));
  ASSERT_TRUE(s->send("q"));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_EQ(s->captured_stdout(), "keys: 0 59 113\n");
  EXPECT_EQ(s->row(1), "0 59 113");
}

TEST(FoundationKeys, LineInputEchoesAndEdits) {
  harness::PtyOptions options;
  options.stdout_to = Redirect::pipe();
  auto s = start_demo({"line"}, options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("Name:")) << s->dump();
  ASSERT_TRUE(s->send("xy"));
  ASSERT_TRUE(s->wait_for_text("Name: xy"));
  ASSERT_TRUE(s->send_key(Key::Escape));  // clears the line
  EXPECT_TRUE(s->wait_until([&] { return s->row(0) == "Name:"; })) << s->dump();
  ASSERT_TRUE(s->send("ab"));
  ASSERT_TRUE(s->send_key(Key::Backspace));
  ASSERT_TRUE(s->send("c"));
  ASSERT_TRUE(s->send_key(Key::Tab));  // other control keys are ignored
  EXPECT_TRUE(s->wait_until([&] { return s->row(0) == "Name: ac"; })) << s->dump();
  ASSERT_TRUE(s->settle());
  EXPECT_EQ(s->row(0), "Name: ac") << s->dump();
  ASSERT_TRUE(s->send_key(Key::Enter));
  EXPECT_EQ(s->wait_exit().describe(), "exit 0");
  EXPECT_EQ(s->captured_stdout(), "line: [ac]\n");
  EXPECT_EQ(s->row(1), "Got [ac]") << s->dump();
}

TEST(FoundationKeys, CtrlCEndsWithCaretCAndCode255) {
  auto s = start_demo({"break"});
  ASSERT_TRUE(s);
  // The heading scrolls away at once, so look for it in everything written.
  ASSERT_TRUE(
      s->wait_until([&] { return s->terminal_output().find("Counting:") != std::string::npos; }));
  EXPECT_FALSE(s->settle(Millis(100), Millis(300))) << "the counter never stops";
  ASSERT_TRUE(s->send_key(Key::CtrlC));
  EXPECT_EQ(s->wait_exit().describe(), "exit 255");
  // "^C" follows the last figure, and may wrap from the last column to the
  // next row: look for it in the rows read as one text.
  const harness::ScreenModel& screen = s->screen();
  std::string rows;
  for (int r = 0; r < screen.rows(); ++r) rows += screen.row_text(r);
  const size_t caret = rows.rfind("^C");
  ASSERT_NE(caret, std::string::npos) << s->dump();
  const int c_row = static_cast<int>((caret + 1) / static_cast<size_t>(screen.cols()));
  EXPECT_EQ(s->cursor(), (harness::CursorPos{c_row + 1, 0})) << "a line break follows";
  EXPECT_NE(s->screen().text().find_first_of("0123456789"), std::string::npos) << "counted";
  EXPECT_EQ(s->modes_now(), s->modes_at_start());
}

}  // namespace
}  // namespace foundation
