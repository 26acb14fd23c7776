#include "screen/key_decoder.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

std::vector<KeyEvent> decode(std::string_view bytes, bool wait_over = false) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.feed(bytes, out);
  if (wait_over) d.timeout(out);
  return out;
}

KeyEvent k(uint16_t code) {
  return KeyEvent{KeyEvent::Kind::Key, code};
}
const KeyEvent kBreak{KeyEvent::Kind::Break, 0};

TEST(KeyDecoder, TerminalSequences) {
  struct Case {
    const char* bytes;
    uint16_t key;
    const char* why;
  };
  const Case cases[] = {
      {"\x1bOP", 0x3B00, "xterm F1 (SS3)"},
      {"\x1bOS", 0x3E00, "xterm F4"},
      {"\x1b[15~", 0x3F00, "xterm F5"},
      {"\x1b[17~", 0x4000, "xterm F6: 16 is skipped"},
      {"\x1b[21~", 0x4400, "xterm F10"},
      {"\x1b[1;5P", 0x3B00, "xterm Ctrl-F1: modifier dropped"},
      {"\x1b[11~", 0x3B00, "VT220/rxvt F1"},
      {"\x1b[14~", 0x3E00, "VT220/rxvt F4"},
      {"\x1b[13$", 0x3D00, "rxvt Shift-F3"},
      {"\x1b[[A", 0x3B00, "Linux console F1"},
      {"\x1b[[E", 0x3F00, "Linux console F5"},
      {"\x1b[A", 0x4800, "Up"},
      {"\x1bOA", 0x4800, "Up in keypad-transmit mode"},
      {"\x1b[B", 0x5000, "Down"},
      {"\x1b[C", 0x4D00, "Right"},
      {"\x1bOD", 0x4B00, "Left, SS3"},
      {"\x1b[1;2D", 0x4B00, "Shift-Left"},
      {"\x1b[H", 0x4700, "Home, xterm"},
      {"\x1b[F", 0x4F00, "End, xterm"},
      {"\x1bOH", 0x4700, "Home, SS3"},
      {"\x1b[1~", 0x4700, "Home, VT220"},
      {"\x1b[4~", 0x4F00, "End, VT220"},
      {"\x1b[7~", 0x4700, "Home, rxvt"},
      {"\x1b[8~", 0x4F00, "End, rxvt"},
      {"\x1b[5~", 0x4900, "PgUp"},
      {"\x1b[6~", 0x5100, "PgDn"},
      {"\x1b[2~", 0x5200, "Ins"},
      {"\x1b[3~", 0x5300, "Del"},
      {"\r", 0x1C0D, "Enter"},
      {"\n", 0x1C0D, "Enter as line feed"},
      {"\x7f", 0x0E08, "Backspace as DEL"},
      {"\x08", 0x0E08, "Backspace as BS"},
      {"\t", 0x0F09, "Tab"},
      {"a", 0x1E61, "letter with its scan code"},
      {"Y", 0x1559, "capital"},
      {"1", 0x0231, "digit"},
      {" ", 0x3920, "space"},
      {"\xc3\xa5", 0x0086, "UTF-8 letter as its code page 437 byte"},
      {"\xc3\x9c", 0x009A, "U with diaeresis"},
  };
  for (const Case& c : cases) {
    auto got = decode(c.bytes);
    ASSERT_EQ(got.size(), 1u) << c.why;
    EXPECT_EQ(got[0], k(c.key)) << c.why;
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.pending());
  d.timeout(out);
  EXPECT_EQ(out, std::vector<KeyEvent>{k(0x011B)});
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.feed("\x1b[", out);
  d.feed("2", out);
  EXPECT_TRUE(out.empty());
  d.feed("1~x", out);
  EXPECT_EQ(out, (std::vector<KeyEvent>{k(0x4400), k(0x2D78)}));
}

TEST(KeyDecoder, AltKeysAreZeroAndTheScanCodeNeverEsc) {
  // A terminal sends Alt+key as Esc and the key in one write.
  const struct {
    const char* bytes;
    uint16_t key;
    const char* why;
  } cases[] = {
      {"\x1bx", 0x2D00, "Alt-x"},
      {"\x1bQ", 0x1000, "Alt-Shift-q: the letter's scan code"},
      {"\x1b"
       "1",
       0x7800, "Alt-1: the digit row's own codes"},
      {"\x1b"
       "0",
       0x8100, "Alt-0"},
      {"\x1b=", 0x8300, "Alt-="},
      {"\x1b;", 0x2700, "Alt-;"},
      {"\x1bO", 0x1800, "Alt-Shift-o, nothing after it once the wait is over"},
      {"\x1b[", 0x1A00, "Alt-[, likewise"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decode(c.bytes, true), std::vector<KeyEvent>{k(c.key)}) << c.why;
  // Alt-x, then a key typed later.
  EXPECT_EQ(decode("\x1bxq"), (std::vector<KeyEvent>{k(0x2D00), k(0x1071)}));
  // Esc before another Esc or a control byte stays Esc.
  EXPECT_EQ(decode("\x1b\x1b", true), (std::vector<KeyEvent>{k(0x011B), k(0x011B)}));
  EXPECT_EQ(decode("\x1b\r"), (std::vector<KeyEvent>{k(0x011B), k(0x1C0D)}));
  // "[" and "O" wait for the rest of a sequence before they can be Alt keys.
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.feed("\x1bO", out);
  EXPECT_TRUE(out.empty());
  d.feed("P", out);
  EXPECT_EQ(out, std::vector<KeyEvent>{k(0x3B00)});
}

TEST(KeyDecoder, CtrlCIsBreakNotAKey) {
  EXPECT_EQ(decode("a\x03"
                   "b"),
            (std::vector<KeyEvent>{k(0x1E61), kBreak, k(0x3062)}));
}

TEST(KeyDecoder, UnknownSequencesAreSwallowed) {
  // A mouse report or a focus event must not turn into typed letters.
  EXPECT_EQ(decode("\x1b[I\x1b[99~z"), std::vector<KeyEvent>{k(0x2C7A)});
  // A character outside code page 437 has no key.
  EXPECT_TRUE(decode("\xe2\x82\xac").empty());
}

TEST(KeyDecoder, TerminfoStringsComeFirst) {
  KeyDecoder d;
  d.add_sequence("\x1b[M", 0x3B00);  // some terminals' own F1
  d.add_sequence("\x1b[[Z", 0x4400);
  std::vector<KeyEvent> out;
  d.feed("\x1b[M\x1b[[Z", out);
  EXPECT_EQ(out, (std::vector<KeyEvent>{k(0x3B00), k(0x4400)}));
}

}  // namespace
}  // namespace screen

namespace screen {
namespace {

KeyEvent report(int row, int col) {
  KeyEvent e{KeyEvent::Kind::CursorReport, 0};
  e.row = row;
  e.col = col;
  return e;
}

// After a cursor position query its reply is a reply, wherever it lands in
// the input and however it is split; without a query the same bytes are keys.
TEST(KeyDecoder, CursorReportsAreRepliesNeverKeys) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<KeyEvent> events;
    const char* why;
  };
  const Case cases[] = {
      {{"\x1b[12;40R"}, {report(11, 39)}, "the reply alone"},
      {{"ab\x1b[3;7Rc"}, {k(0x1E61), k(0x3062), report(2, 6), k(0x2E63)}, "amid type-ahead"},
      {{"\x1b[2", "4;8", "0R"}, {report(23, 79)}, "split over three reads"},
      {{"\x1b[99999999999999999999;1R"}, {report(99998, 0)}, "a long digit run is capped"},
      {{"\x1b[1;2R\x1b[1;2R"}, {report(0, 1), k(0x3D00)}, "one query, one reply"},
      // Parameters of the longest length read: whole or split before the R,
      // the same reply.
      {{"\x1b[1;" + std::string(30, '2') + "R"}, {report(0, 22221)}, "the longest reply"},
      {{"\x1b[1;" + std::string(30, '2'), "R"}, {report(0, 22221)}, "the longest reply, split"},
      {{"\x1b[A"}, {k(0x4800)}, "keys still decode while a reply is awaited"},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    d.expect_cursor_report();
    std::vector<KeyEvent> out;
    for (const std::string& chunk : c.chunks) d.feed(chunk, out);
    d.timeout(out);
    EXPECT_EQ(out, c.events) << c.why;
  }
  // No query: xterm's Shift-F3 is "ESC [ 1 ; 2 R".
  EXPECT_EQ(decode("\x1b[1;2R"), std::vector<KeyEvent>{k(0x3D00)});
}

// What may still become the awaited reply waits longer for its rest than a
// lone Esc does; anything that cannot be a reply does not.
TEST(KeyDecoder, ABegunReplyIsToldFromKeys) {
  const struct {
    const char* pending;
    bool expected;
    bool begun;
  } cases[] = {
      {"\x1b[", true, true},     {"\x1b[12", true, true},     {"\x1b[12;", true, true},
      {"\x1b[12;4", true, true}, {"\x1b[12;4", false, false}, {"\x1b", true, false},
      {"\x1b[;", true, false},   {"\x1b[1;2;", true, false},  {"\x1b[1?", true, false},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    if (c.expected) d.expect_cursor_report();
    std::vector<KeyEvent> out;
    d.feed(c.pending, out);
    EXPECT_EQ(d.cursor_report_begun(), c.begun) << testing::PrintToString(std::string(c.pending));
  }
}

}  // namespace
}  // namespace screen
