// A console's key records through the shared key decoder: the PC key codes
// a terminal's bytes for the same keys give.
#include "screen/win32/console_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/key_decoder.h"

namespace screen {
namespace {

// Builds a key press without modifiers unless told otherwise. The scan code stays zero, so the
// expected codes must come from the virtual key, the character and the control state.
KEY_EVENT_RECORD record(WORD vk, wchar_t ch, DWORD state = 0, BOOL down = TRUE) {
  KEY_EVENT_RECORD key{};
  key.bKeyDown = down;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = vk;
  key.uChar.UnicodeChar = ch;
  key.dwControlKeyState = state;
  return key;
}

// The codes the decoder gives for the record's bytes, a pending Esc taken
// as the key once its wait is over.
std::vector<uint16_t> codes(const KEY_EVENT_RECORD& key) {
  // A new decoder for each record keeps bytes left pending by one key from joining those of the
  // next.
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  decoder.feed(console_key_bytes(key), events);
  // Must follow feed and adds to the same list; without it a lone Esc would stay pending and its
  // rows would give no code.
  decoder.timeout(events);
  std::vector<uint16_t> out;
  for (const KeyEvent& e : events) {
    // Other kinds of event are dropped, so an empty result means that no key came out, not that
    // the decoder reported nothing.
    if (e.kind == KeyEvent::Kind::Key) out.push_back(e.code);
  }
  return out;
}

TEST(ConsoleKeys, RecordsGiveThePcCodes) {
  struct Case {
    const char* name;
    KEY_EVENT_RECORD key;
    // In a character's code the low byte is the character: 0x1E61 ends in 0x61, 'a'. Alt-x has a
    // zero there. AltGr arrives as left Ctrl with right Alt, yet must give '@' (0x40), not an Alt
    // code for Q. A release or a lone Shift expects an empty list.
    std::vector<uint16_t> expected;
  } cases[] = {
      {"F1", record(VK_F1, 0), {keys::kF1}},
      {"F10", record(VK_F10, 0), {keys::function_key(10)}},
      {"F12", record(VK_F12, 0), {keys::kF12}},
      {"Up", record(VK_UP, 0), {keys::kUp}},
      {"Left", record(VK_LEFT, 0), {keys::kLeft}},
      {"Home", record(VK_HOME, 0), {keys::kHome}},
      {"End", record(VK_END, 0), {keys::kEnd}},
      {"PgUp", record(VK_PRIOR, 0), {keys::kPgUp}},
      {"PgDn", record(VK_NEXT, 0), {keys::kPgDn}},
      {"Ins", record(VK_INSERT, 0), {keys::kIns}},
      {"Del", record(VK_DELETE, 0), {keys::kDel}},
      {"Shift-Tab", record(VK_TAB, L'\t', SHIFT_PRESSED), {keys::kShiftTab}},
      {"Tab", record(VK_TAB, L'\t'), {keys::kTab}},
      {"Enter", record(VK_RETURN, L'\r'), {keys::kEnter}},
      {"Esc", record(VK_ESCAPE, 0x1B), {keys::kEsc}},
      {"Esc without its character", record(VK_ESCAPE, 0), {keys::kEsc}},
      {"Backspace", record(VK_BACK, L'\b'), {keys::kBackspace}},
      {"a", record('A', L'a'), {0x1E61}},
      {"Alt-x", record('X', L'x', LEFT_ALT_PRESSED), {0x2D00}},
      {"Alt-x without its character", record('X', 0, RIGHT_ALT_PRESSED), {0x2D00}},
      {"AltGr-@ is the character",
       record('Q', L'@', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED),
       {0x0340}},
      {"a release", record('A', L'a', 0, FALSE), {}},
      {"Shift alone", record(VK_SHIFT, 0, SHIFT_PRESSED), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codes(c.key), c.expected) << c.name;
  }
}

TEST(ConsoleKeys, ARepeatedKeyComesAsOftenAsItRepeats) {
  KEY_EVENT_RECORD key = record(VK_DOWN, 0);
  // Replaces the count of 1 set by record(), so a single record stands for three presses and must
  // give three codes.
  key.wRepeatCount = 3;
  EXPECT_EQ(codes(key), (std::vector<uint16_t>{keys::kDown, keys::kDown, keys::kDown}));
}

}  // namespace
}  // namespace screen
