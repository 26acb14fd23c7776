// Terminal input bytes to PC key codes: a pure parser with no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace screen {

// PC key codes: scan code in the high byte, character in the low byte (0 for
// an extended key).
namespace keys {
constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kBackspace = 0x0E08;
constexpr uint16_t kTab = 0x0F09;
constexpr uint16_t kShiftTab = 0x0F00;
constexpr uint16_t kEsc = 0x011B;
constexpr uint16_t kF1 = 0x3B00;  // F1-F10 are 0x3B00-0x4400
constexpr uint16_t kF11 = 0x8500;
constexpr uint16_t kF12 = 0x8600;
constexpr uint16_t kHome = 0x4700;
constexpr uint16_t kUp = 0x4800;
constexpr uint16_t kPgUp = 0x4900;
constexpr uint16_t kLeft = 0x4B00;
constexpr uint16_t kRight = 0x4D00;
constexpr uint16_t kEnd = 0x4F00;
constexpr uint16_t kDown = 0x5000;
constexpr uint16_t kPgDn = 0x5100;
constexpr uint16_t kIns = 0x5200;
constexpr uint16_t kDel = 0x5300;
constexpr uint16_t function_key(int n) {
  return static_cast<uint16_t>((0x3A + n) << 8);
}
}  // namespace keys

struct KeyEvent {
  // CursorReport: the terminal's answer to a cursor position query, with the
  // 0-based `row` and `col`; never a key.
  enum class Kind : uint8_t { Key, Break, CursorReport };
  Kind kind = Kind::Key;
  uint16_t code = 0;
  int row = 0;
  int col = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The PC scan code of a printable ASCII character on a US keyboard, or 0.
uint8_t ascii_scan_code(uint8_t ch);

class KeyDecoder {
 public:
  // Adds a terminal-specific key string (from terminfo); it takes precedence
  // over the built-in sequences. Empty strings are ignored.
  void add_sequence(std::string bytes, uint16_t key);

  // Decodes what it can of the bytes so far; an incomplete escape sequence or
  // UTF-8 character waits for more bytes.
  void feed(std::string_view bytes, std::vector<KeyEvent>& out);

  // True when bytes wait for the rest of a sequence (a lone Esc, say).
  bool pending() const { return !buffer_.empty(); }

  // The wait is over: a pending Esc is the Esc key, and what followed it is
  // decoded as ordinary keys.
  void timeout(std::vector<KeyEvent>& out);

  // A cursor position query was sent: the next "ESC [ row ; col R" is its
  // reply, however late it comes (the same bytes are Shift-F3 and the like
  // otherwise). Each query expects one reply.
  void expect_cursor_report() { ++reports_expected_; }
  bool cursor_report_expected() const { return reports_expected_ > 0; }
  // The pending bytes begin a reply that is expected ("ESC [", then digits
  // and one ";", nothing yet that ends it): its rest may come in a later read.
  bool cursor_report_begun() const;

 private:
  enum class Step { Done, NeedMore };
  Step decode_one(std::vector<KeyEvent>& out, bool final);
  // Esc and what follows: a cursor report when one is expected, else the
  // terminal's own strings, an Alt key, a lone Esc or a control sequence.
  Step decode_escape(std::vector<KeyEvent>& out, bool final);
  // ESC [ or ESC O and their parameters, with two bytes or more buffered.
  Step decode_control_sequence(std::vector<KeyEvent>& out, bool final);
  Step take_lone_esc(std::vector<KeyEvent>& out);
  enum class Report { Taken, NeedMore, NotReport };
  Report decode_cursor_report(std::vector<KeyEvent>& out, bool final);

  struct Sequence {
    std::string bytes;
    uint16_t key;
  };
  std::vector<Sequence> table_;
  std::string buffer_;
  int reports_expected_ = 0;
};

}  // namespace screen
