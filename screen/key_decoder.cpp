#include "screen/key_decoder.h"

#include <algorithm>
#include <cctype>

#include "screen/cp437.h"

namespace screen {
namespace {

constexpr char kEscByte = 0x1B;
// Longest run of parameter bytes accepted in a sequence before it is dropped.
constexpr size_t kMaxParamBytes = 32;

KeyEvent key(uint16_t code) {
  return KeyEvent{KeyEvent::Kind::Key, code};
}

uint16_t with_scan(uint8_t ch) {
  return static_cast<uint16_t>(ascii_scan_code(ch) << 8 | ch);
}

// The "n~" keys of VT220-style terminals (and rxvt, which may end them with
// '$', '^' or '@' for shift and control).
uint16_t tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return keys::kHome;
    case 2:
      return keys::kIns;
    case 3:
      return keys::kDel;
    case 4:
    case 8:
      return keys::kEnd;
    case 5:
      return keys::kPgUp;
    case 6:
      return keys::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return keys::function_key(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return keys::function_key(n - 11);
    case 23:
      return keys::kF11;
    case 24:
      return keys::kF12;
    default:
      return 0;
  }
}

// Final bytes shared by CSI and SS3 forms (modifier parameters are dropped:
// Ctrl-F1 is F1 here).
uint16_t letter_key(char f) {
  switch (f) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return keys::function_key(f - 'P' + 1);
    case 'Z':
      return keys::kShiftTab;
    default:
      return 0;
  }
}

// The application keypad of SS3 (keypad-transmit mode).
uint16_t keypad_key(char f) {
  if (f >= 'p' && f <= 'y') return with_scan(static_cast<uint8_t>('0' + (f - 'p')));
  switch (f) {
    case 'M':
      return keys::kEnter;
    case 'j':
      return with_scan('*');
    case 'k':
      return with_scan('+');
    case 'm':
      return with_scan('-');
    case 'n':
      return with_scan('.');
    case 'o':
      return with_scan('/');
    case 'X':
      return with_scan('=');
    default:
      return 0;
  }
}

bool is_param(char c) {
  return c >= 0x30 && c <= 0x3F;
}

// Alt with a key, as the PC keyboard gives it: 0 and the key's scan code;
// the digit row and "-" "=" have scan codes of their own with Alt.
uint16_t alt_key(uint8_t ch) {
  if (ch >= '1' && ch <= '9') return static_cast<uint16_t>((0x78 + (ch - '1')) << 8);
  if (ch == '0') return 0x8100;
  if (ch == '-' || ch == '_') return 0x8200;
  if (ch == '=' || ch == '+') return 0x8300;
  return static_cast<uint16_t>(ascii_scan_code(ch) << 8);
}

bool is_printable(char c) {
  return c >= 0x20 && c <= 0x7E;
}

int first_number(std::string_view params) {
  int n = 0;
  for (char c : params) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    n = n * 10 + (c - '0');
    if (n > 1000) break;
  }
  return n;
}

}  // namespace

uint8_t ascii_scan_code(uint8_t ch) {
  static constexpr std::string_view kRows[] = {
      "1234567890-=",  // scan 0x02
      "qwertyuiop[]",  // scan 0x10
      "asdfghjkl;'`",  // scan 0x1E
      "\\zxcvbnm,./",  // scan 0x2B
  };
  static constexpr std::string_view kShifted[] = {
      "!@#$%^&*()_+",
      "QWERTYUIOP{}",
      "ASDFGHJKL:\"~",
      "|ZXCVBNM<>?",
  };
  static constexpr uint8_t kFirst[] = {0x02, 0x10, 0x1E, 0x2B};
  if (ch == ' ') return 0x39;
  for (int r = 0; r < 4; ++r) {
    size_t at = kRows[r].find(static_cast<char>(ch));
    if (at == std::string_view::npos) at = kShifted[r].find(static_cast<char>(ch));
    if (at != std::string_view::npos) return static_cast<uint8_t>(kFirst[r] + at);
  }
  return 0;
}

void KeyDecoder::add_sequence(std::string bytes, uint16_t key) {
  if (bytes.empty() || key == 0) return;
  table_.push_back(Sequence{std::move(bytes), key});
}

void KeyDecoder::feed(std::string_view bytes, std::vector<KeyEvent>& out) {
  buffer_.append(bytes);
  while (!buffer_.empty() && decode_one(out, false) == Step::Done) {
  }
}

void KeyDecoder::timeout(std::vector<KeyEvent>& out) {
  while (!buffer_.empty()) decode_one(out, true);
}

KeyDecoder::Step KeyDecoder::decode_one(std::vector<KeyEvent>& out, bool final) {
  auto b = static_cast<uint8_t>(buffer_[0]);
  if (b == kEscByte) return decode_escape(out, final);
  size_t used = 1;
  switch (b) {
    case 0x03:
      out.push_back(KeyEvent{KeyEvent::Kind::Break, 0});
      break;
    case 0x0D:
    case 0x0A:
      out.push_back(key(keys::kEnter));
      break;
    case 0x7F:
    case 0x08:
      out.push_back(key(keys::kBackspace));
      break;
    case 0x09:
      out.push_back(key(keys::kTab));
      break;
    case 0x00:
      out.push_back(key(0x0300));  // Ctrl-@, as Ctrl-2 gives it
      break;
    default:
      if (b < 0x20) {
        // Ctrl-letter: the control code with the letter's scan code.
        out.push_back(key(static_cast<uint16_t>(ascii_scan_code('a' + b - 1) << 8 | b)));
      } else if (b < 0x80) {
        out.push_back(key(with_scan(b)));
      } else {
        Utf8Step step = decode_utf8(buffer_);
        if (step.used == 0) {
          if (!final) return Step::NeedMore;
          used = buffer_.size();  // a cut-off character is dropped
        } else {
          used = step.used;
          // Letters the PC has (é, ü, å...) arrive as their code page 437 byte;
          // others have no key.
          if (auto ch = cp437_from_unicode(step.cp)) out.push_back(key(*ch));
        }
      }
  }
  buffer_.erase(0, used);
  return Step::Done;
}

bool KeyDecoder::cursor_report_begun() const {
  if (reports_expected_ <= 0 || buffer_.size() < 2 || buffer_[0] != kEscByte || buffer_[1] != '[' ||
      buffer_.size() - 2 > kMaxParamBytes) {
    return false;
  }
  bool semicolon = false;
  for (size_t i = 2; i < buffer_.size(); ++i) {
    const char c = buffer_[i];
    if (c == ';' && !semicolon && i > 2) {
      semicolon = true;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

KeyDecoder::Report KeyDecoder::decode_cursor_report(std::vector<KeyEvent>& out, bool final) {
  // ESC [ digits ; digits R. Digits beyond a few are read but not counted, so
  // that a long run can never overflow the numbers.
  constexpr int kMaxDigits = 5;
  int nums[2] = {0, 0};
  int digits[2] = {0, 0};
  int which = 0;
  size_t i = 2;
  for (; i < buffer_.size() && i - 2 < kMaxParamBytes; ++i) {
    const char c = buffer_[i];
    if (c == ';' && which == 0) {
      which = 1;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      if (++digits[which] <= kMaxDigits) nums[which] = nums[which] * 10 + (c - '0');
    } else {
      break;
    }
  }
  // Bytes ran out (the parameters stop at their bound): the next byte decides,
  // so that a reply reads the same however its bytes arrive.
  if (i == buffer_.size()) return final ? Report::NotReport : Report::NeedMore;
  if (buffer_[i] != 'R' || which != 1 || digits[0] == 0 || digits[1] == 0) {
    return Report::NotReport;
  }
  KeyEvent report{KeyEvent::Kind::CursorReport, 0};
  report.row = std::max(nums[0], 1) - 1;
  report.col = std::max(nums[1], 1) - 1;
  out.push_back(report);
  buffer_.erase(0, i + 1);
  --reports_expected_;
  return Report::Taken;
}

KeyDecoder::Step KeyDecoder::decode_escape(std::vector<KeyEvent>& out, bool final) {
  if (reports_expected_ > 0) {
    if (buffer_.size() < 2 && !final) return Step::NeedMore;
    if (buffer_.size() >= 2 && buffer_[1] == '[') {
      switch (decode_cursor_report(out, final)) {
        case Report::Taken:
          return Step::Done;
        case Report::NeedMore:
          return Step::NeedMore;
        case Report::NotReport:
          break;
      }
    }
  }
  // The terminal's own strings first, longest match.
  const Sequence* best = nullptr;
  bool longer_possible = false;
  for (const Sequence& s : table_) {
    if (buffer_.starts_with(s.bytes)) {
      if (!best || s.bytes.size() > best->bytes.size()) best = &s;
    } else if (s.bytes.starts_with(buffer_)) {
      longer_possible = true;
    }
  }
  if (longer_possible && !final) return Step::NeedMore;
  if (best) {
    out.push_back(key(best->key));
    buffer_.erase(0, best->bytes.size());
    return Step::Done;
  }

  if (buffer_.size() < 2) return final ? take_lone_esc(out) : Step::NeedMore;

  // A terminal sends Alt+key as Esc and the key in one write. "[" and "O"
  // begin sequences too: they are Alt keys only when nothing follows them.
  const char intro = buffer_[1];
  const bool alt =
      (intro != '[' && intro != 'O') ? is_printable(intro) : buffer_.size() == 2 && final;
  if (alt) {
    out.push_back(key(alt_key(static_cast<uint8_t>(intro))));
    buffer_.erase(0, 2);
    return Step::Done;
  }
  // Esc before Esc or a control stays Esc.
  if (intro != '[' && intro != 'O') return take_lone_esc(out);
  if (buffer_.size() == 2) return Step::NeedMore;
  return decode_control_sequence(out, final);
}

KeyDecoder::Step KeyDecoder::take_lone_esc(std::vector<KeyEvent>& out) {
  out.push_back(key(keys::kEsc));
  buffer_.erase(0, 1);
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::decode_control_sequence(std::vector<KeyEvent>& out, bool final) {
  const char intro = buffer_[1];
  if (intro == '[' && buffer_[2] == '[') {
    // The Linux console's F1-F5: ESC [ [ A..E.
    if (buffer_.size() < 4) return final ? take_lone_esc(out) : Step::NeedMore;
    const char f = buffer_[3];
    if (f >= 'A' && f <= 'E') out.push_back(key(keys::function_key(f - 'A' + 1)));
    buffer_.erase(0, 4);
    return Step::Done;
  }
  size_t i = 2;
  while (i < buffer_.size() && is_param(buffer_[i]) && i - 2 < kMaxParamBytes) ++i;
  if (i - 2 >= kMaxParamBytes) {
    buffer_.erase(0, i);  // runaway parameters: drop them
    return Step::Done;
  }
  if (i == buffer_.size()) return final ? take_lone_esc(out) : Step::NeedMore;

  const char f = buffer_[i];
  const bool terminator = (f >= 0x40 && f <= 0x7E) || f == '$';
  if (!terminator) return take_lone_esc(out);
  const std::string_view params(buffer_.data() + 2, i - 2);
  uint16_t code = 0;
  if (intro == 'O') {
    code = letter_key(f);
    if (!code) code = keypad_key(f);
  } else if (f == '~' || f == '$' || f == '^' || f == '@') {
    code = tilde_key(first_number(params));
  } else {
    code = letter_key(f);
  }
  if (code) out.push_back(key(code));  // unknown sequences are swallowed whole
  buffer_.erase(0, i + 1);
  return Step::Done;
}

}  // namespace screen
