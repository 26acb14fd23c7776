#include "screen/win32/console_keys.h"

namespace screen {
namespace {

// The keys without a character, as xterm sends them.
const char* special_key(WORD vk, DWORD state) {
  switch (vk) {
    case VK_UP:
      return "\x1b[A";
    case VK_DOWN:
      return "\x1b[B";
    case VK_RIGHT:
      return "\x1b[C";
    case VK_LEFT:
      return "\x1b[D";
    case VK_HOME:
      return "\x1b[H";
    case VK_END:
      return "\x1b[F";
    case VK_PRIOR:
      return "\x1b[5~";
    case VK_NEXT:
      return "\x1b[6~";
    case VK_INSERT:
      return "\x1b[2~";
    case VK_DELETE:
      return "\x1b[3~";
    case VK_F1:
      return "\x1bOP";
    case VK_F2:
      return "\x1bOQ";
    case VK_F3:
      return "\x1bOR";
    case VK_F4:
      return "\x1bOS";
    case VK_F5:
      return "\x1b[15~";
    case VK_F6:
      return "\x1b[17~";
    case VK_F7:
      return "\x1b[18~";
    case VK_F8:
      return "\x1b[19~";
    case VK_F9:
      return "\x1b[20~";
    case VK_F10:
      return "\x1b[21~";
    case VK_F11:
      return "\x1b[23~";
    case VK_F12:
      return "\x1b[24~";
    case VK_TAB:
      return (state & SHIFT_PRESSED) ? "\x1b[Z" : nullptr;
    default:
      return nullptr;
  }
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string console_key_bytes(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return {};
  const DWORD state = key.dwControlKeyState;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  std::string one;
  if (const char* sequence = special_key(key.wVirtualKeyCode, state)) {
    one = sequence;
  } else {
    char32_t ch = key.uChar.UnicodeChar;
    // Some consoles (wine's) give Esc and the like without their character.
    if (ch == 0 && key.wVirtualKeyCode == VK_ESCAPE) ch = 0x1B;
    if (ch == 0 && key.wVirtualKeyCode == VK_RETURN) ch = '\r';
    if (ch == 0 && key.wVirtualKeyCode == VK_BACK) ch = '\b';
    // Alt with a letter or digit may come without its character.
    if (ch == 0 && alt && !ctrl) {
      const WORD vk = key.wVirtualKeyCode;
      if (vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 'a';
      if (vk >= '0' && vk <= '9') ch = vk;
    }
    // A lone surrogate has no character of its own on the PC.
    if (ch == 0 || (ch >= 0xD800 && ch <= 0xDFFF)) return {};
    // Alt as a modifier, not AltGr (which comes as Ctrl and Alt together).
    if (alt && !ctrl) one = "\x1b";
    append_utf8(one, ch);
  }
  std::string out;
  for (WORD i = 0; i < key.wRepeatCount || i == 0; ++i) out += one;
  return out;
}

}  // namespace screen
