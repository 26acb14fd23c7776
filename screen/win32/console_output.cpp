/*
 * Plays a terminal's output stream onto a Windows console through the console API. write splits
 * the bytes into control characters, escape sequences and runs of text; the handlers keep their
 * own cursor, colours and scroll region, relative to the window last stored. Text goes straight
 * into cells, which does not move the console's cursor, so place_cursor brings it along at the end
 * of write. A col_ equal to cols_ is a pending wrap: the row is full and the next character starts
 * a new line.
 */
#include "screen/win32/console_output.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "screen/win32/utf8_text.h"

namespace screen {
namespace {

// ANSI colour numbers to the PC's (and the console's) colour bits: red and
// blue trade places. The mapping is its own inverse.
constexpr WORD kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The numbers of a parameter string ("1;33;44"); an empty one is 0.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> numbers;
  for (;;) {
    const size_t end = std::min(text.find(';'), text.size());
    int n = 0;
    // An empty field leaves n at 0, so "1;;44" gives 1, 0, 44.
    std::from_chars(text.data(), text.data() + end, n);
    numbers.push_back(n);
    if (end == text.size()) break;
    text.remove_prefix(end + 1);
  }
  return numbers;
}

// Zero counts as left out, as in terminals: ESC[A and ESC[0A both move by one.
int parameter(const std::vector<int>& numbers, size_t at, int fallback) {
  return at < numbers.size() && numbers[at] > 0 ? numbers[at] : fallback;
}

}  // namespace

bool ConsoleOutput::read_window() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(handle_, &info)) return false;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int cols = info.srWindow.Right - info.srWindow.Left + 1;
  if (rows <= 0 || cols <= 0) return false;
  // A scroll region set for another size may no longer fit, so a new size opens it to the whole
  // window.
  if (rows != rows_ || cols != cols_) {
    top_ = 0;
    bottom_ = rows - 1;
  }
  window_ = info.srWindow;
  rows_ = rows;
  cols_ = cols;
  row_ = std::min(row_, rows_ - 1);
  // The limit is cols_, not cols_ - 1, so that a pending wrap survives.
  col_ = std::min(col_, cols_);
  return true;
}

void ConsoleOutput::follow_console_cursor() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(handle_, &info)) return;
  const int row = info.dwCursorPosition.Y - window_.Top;
  const int col = info.dwCursorPosition.X - window_.Left;
  // Where this writer last put it (a pending wrap shows on the last column).
  if (row == row_ && col == this->col()) return;
  // Clamping to the last column drops a pending wrap; the early return above keeps it.
  row_ = std::clamp(row, 0, rows_ - 1);
  col_ = std::clamp(col, 0, cols_ - 1);
}

bool ConsoleOutput::write(std::string_view bytes) {
  ok_ = true;
  // What the last call cut off, a partial escape sequence or character, goes in front of the new
  // bytes.
  std::string text = held_ + std::string(bytes);
  held_.clear();
  std::string_view rest = text;
  while (!rest.empty() && ok_) {
    const auto byte = static_cast<unsigned char>(rest[0]);
    if (byte == 0x1B) {
      if (rest.size() < 2) {
        held_ = std::string(rest);
        break;
      }
      if (rest[1] != '[') {
        rest.remove_prefix(2);  // no other escape is sent
        continue;
      }
      // The sequence ends at the first byte from 0x40 to 0x7E. In ESC[12;5H that is index 6, the
      // H, and the parameters are "12;5". Without such a byte the whole sequence waits for the
      // next call.
      size_t end = 2;
      while (end < rest.size() && (rest[end] < 0x40 || rest[end] > 0x7E)) ++end;
      if (end == rest.size()) {
        held_ = std::string(rest);
        break;
      }
      control_sequence(rest.substr(2, end - 2), rest[end]);
      rest.remove_prefix(end + 1);
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      switch (byte) {
        case '\r':
          col_ = 0;
          break;
        case '\n':
          // Ends a pending wrap; otherwise the next character would wrap and take a second line
          // feed.
          if (col_ >= cols_) col_ = cols_ - 1;
          line_feed();
          break;
        case '\b':
          // From a pending wrap in 80 columns this gives 78: the cursor counts as being on column
          // 79.
          col_ = std::max(0, std::min(col_, cols_ - 1) - 1);
          break;
        case '\a': {
          DWORD written = 0;
          WriteConsoleW(handle_, L"\a", 1, &written, nullptr);
          break;
        }
        default:
          break;  // CAN and the like: nothing to cut short here
      }
      rest.remove_prefix(1);
      continue;
    }
    size_t end = 1;
    while (end < rest.size()) {
      const auto next = static_cast<unsigned char>(rest[end]);
      if (next < 0x20 || next == 0x7F) break;
      ++end;
    }
    std::string_view run = rest.substr(0, end);
    // Only a run that reaches the end of the input can have its last character cut off by the call
    // boundary; those bytes are held back.
    if (end == rest.size()) {
      const size_t whole = whole_characters(run);
      held_ = std::string(run.substr(whole));
      run = run.substr(0, whole);
    }
    put_text(to_utf16(run));
    rest.remove_prefix(end);
  }
  place_cursor();
  return ok_;
}

void ConsoleOutput::control_sequence(std::string_view params, char final) {
  const bool is_private = !params.empty() && params[0] == '?';
  if (is_private) {
    if (final == 'h' || final == 'l') {
      if (params.substr(1) == "25") {
        CONSOLE_CURSOR_INFO cursor{};
        // Size and visibility are set together, so the current size is read first to keep it.
        if (!GetConsoleCursorInfo(handle_, &cursor)) cursor.dwSize = 25;
        cursor.bVisible = final == 'h';
        SetConsoleCursorInfo(handle_, &cursor);
      }
    }
    return;
  }
  const std::vector<int> n = parameters(params);
  switch (final) {
    case 'H':
    case 'f':
      // Parameters count from 1 and the fields from 0: "5;10" gives row 4, column 9, and ESC[H the
      // top left corner.
      row_ = std::clamp(parameter(n, 0, 1) - 1, 0, rows_ - 1);
      col_ = std::clamp(parameter(n, 1, 1) - 1, 0, cols_ - 1);
      break;
    case 'A':
      row_ = std::max(0, row_ - parameter(n, 0, 1));
      col_ = std::min(col_, cols_ - 1);
      break;
    case 'B':
      row_ = std::min(rows_ - 1, row_ + parameter(n, 0, 1));
      col_ = std::min(col_, cols_ - 1);
      break;
    case 'C':
      col_ = std::min(cols_ - 1, std::min(col_, cols_ - 1) + parameter(n, 0, 1));
      break;
    case 'D':
      col_ = std::max(0, std::min(col_, cols_ - 1) - parameter(n, 0, 1));
      break;
    case 'J':
      clear_window();  // the screen only ever clears it whole
      break;
    case 'm':
      set_graphic_rendition(params);
      break;
    case 'r':
      top_ = std::clamp(parameter(n, 0, 1) - 1, 0, rows_ - 1);
      // The lower limit is top_, so the region has at least one row: "10;5" becomes row 9 alone.
      // Without parameters it is the whole window.
      bottom_ = std::clamp(parameter(n, 1, rows_) - 1, top_, rows_ - 1);
      row_ = 0;
      col_ = 0;
      break;
    case 'n':
      break;  // the cursor query is answered by the input side
    default:
      break;
  }
}

void ConsoleOutput::set_graphic_rendition(std::string_view params) {
  // ESC[m has an empty parameter string, which reads as one 0 and so resets the colours.
  for (int n : parameters(params)) {
    if (n == 0) {
      attr_ = 0x07;
      reverse_ = false;
    } else if (n == 1) {
      attr_ |= FOREGROUND_INTENSITY;
    } else if (n == 22) {
      attr_ &= static_cast<WORD>(~FOREGROUND_INTENSITY);
    } else if (n == 4) {
      attr_ |= COMMON_LVB_UNDERSCORE;
    } else if (n == 24) {
      attr_ &= static_cast<WORD>(~COMMON_LVB_UNDERSCORE);
    } else if (n == 5) {
      attr_ |= BACKGROUND_INTENSITY;  // blink shows as a bright background
    } else if (n == 25) {
      attr_ &= static_cast<WORD>(~BACKGROUND_INTENSITY);
    } else if (n == 7) {
      reverse_ = true;
    } else if (n == 27) {
      reverse_ = false;
    } else if (n >= 30 && n <= 37) {
      attr_ = static_cast<WORD>((attr_ & ~0x0F) | kAnsiToPc[n - 30]);
    } else if (n >= 90 && n <= 97) {
      attr_ = static_cast<WORD>((attr_ & ~0x0F) | kAnsiToPc[n - 90] | FOREGROUND_INTENSITY);
    } else if (n == 39) {
      attr_ = static_cast<WORD>((attr_ & ~0x0F) | 0x07);
    } else if (n >= 40 && n <= 47) {
      // The mask spares the background intensity bit, which 5 and 25 control. On 0x07, 44 gives
      // 0x17.
      attr_ = static_cast<WORD>((attr_ & ~0x70) | (kAnsiToPc[n - 40] << 4));
    } else if (n == 49) {
      attr_ = static_cast<WORD>(attr_ & ~0x70);
    }
  }
}

void ConsoleOutput::put_text(const std::wstring& text) {
  WORD attr = attr_;
  if (reverse_) {
    // Swaps the two three-bit colours and leaves both intensity bits in place: 0x1E becomes 0x69.
    // attr_ itself is untouched, so 27 brings the normal colours back.
    attr = static_cast<WORD>((attr & ~0x77) | ((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
  }
  std::vector<CHAR_INFO> run;
  int run_col = col_;
  // Writes the collected cells in one call. A run lies within one row, so it has to go out before
  // row_ or window_ changes.
  auto flush = [&] {
    if (run.empty()) return;
    SMALL_RECT area{static_cast<SHORT>(window_.Left + run_col),
                    static_cast<SHORT>(window_.Top + row_),
                    static_cast<SHORT>(window_.Left + run_col + static_cast<int>(run.size()) - 1),
                    static_cast<SHORT>(window_.Top + row_)};
    if (!WriteConsoleOutputW(handle_, run.data(), {static_cast<SHORT>(run.size()), 1}, {0, 0},
                             &area)) {
      ok_ = false;
    }
    run.clear();
  };
  for (wchar_t ch : text) {
    // The wrap waits for a character that needs it, so filling the bottom right cell does not
    // scroll by itself.
    if (col_ >= cols_) {
      flush();
      col_ = 0;
      line_feed();
    }
    if (run.empty()) run_col = col_;
    CHAR_INFO cell{};
    cell.Char.UnicodeChar = ch;
    cell.Attributes = attr;
    run.push_back(cell);
    ++col_;
  }
  flush();
}

void ConsoleOutput::line_feed() {
  // Scrolling happens only on the region's bottom row. Below the region the cursor stops at the
  // window's last row.
  if (row_ != bottom_) {
    row_ = std::min(row_ + 1, rows_ - 1);
    return;
  }
  // Only a scroll of the whole window may feed the history; rows leaving a smaller region are
  // overwritten. If the console cannot do it, the cells are moved below instead.
  if (top_ == 0 && bottom_ == rows_ - 1 && scroll_into_history()) return;
  // The scroll region moves up a row; the new bottom row is blank in the
  // current colours, as a terminal fills it.
  SMALL_RECT moved{window_.Left, static_cast<SHORT>(window_.Top + top_ + 1), window_.Right,
                   static_cast<SHORT>(window_.Top + bottom_)};
  SMALL_RECT clip{window_.Left, static_cast<SHORT>(window_.Top + top_), window_.Right,
                  static_cast<SHORT>(window_.Top + bottom_)};
  CHAR_INFO fill{};
  fill.Char.UnicodeChar = L' ';
  // The low byte holds the colours; masking drops the underscore bit, so blank rows are not
  // underlined.
  fill.Attributes = static_cast<WORD>(attr_ & 0xFF);
  // A region of one row has nothing to move: the source rectangle would start below its own end.
  if (top_ == bottom_) {
    DWORD done = 0;
    COORD at{window_.Left, static_cast<SHORT>(window_.Top + row_)};
    FillConsoleOutputCharacterW(handle_, L' ', static_cast<DWORD>(cols_), at, &done);
    FillConsoleOutputAttribute(handle_, fill.Attributes, static_cast<DWORD>(cols_), at, &done);
    return;
  }
  if (!ScrollConsoleScreenBufferW(handle_, &moved, &clip,
                                  {window_.Left, static_cast<SHORT>(window_.Top + top_)}, &fill)) {
    ok_ = false;
  }
}

bool ConsoleOutput::scroll_into_history() {
  // The console's own line feed on its cursor's row does it: the console
  // scrolls its buffer, or moves the window down it, as it does for any
  // program's text (and wine draws it on its terminal as a scroll). It needs
  // the console to treat a line feed as one.
  DWORD mode = 0;
  if (!GetConsoleMode(handle_, &mode) || !(mode & ENABLE_PROCESSED_OUTPUT)) return false;
  // The line feed acts where the console's cursor is, and cell writes have left that behind; here
  // it must be on the window's bottom row.
  place_cursor();
  DWORD done = 0;
  if (!WriteConsoleW(handle_, L"\n", 1, &done, nullptr) || done != 1) return false;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(handle_, &info)) return false;
  // The window may have moved down the buffer. If its top goes from 0 to 1, row_ 24 now means
  // buffer row 25, so the fills below and later writes need the new place.
  window_ = info.srWindow;
  // The row that came in is blank in the current colours, as a terminal's.
  const COORD at{window_.Left, static_cast<SHORT>(window_.Top + row_)};
  FillConsoleOutputCharacterW(handle_, L' ', static_cast<DWORD>(cols_), at, &done);
  FillConsoleOutputAttribute(handle_, static_cast<WORD>(attr_ & 0xFF), static_cast<DWORD>(cols_),
                             at, &done);
  return true;
}

void ConsoleOutput::clear_window() {
  DWORD done = 0;
  const WORD attr = static_cast<WORD>(attr_ & 0xFF);
  // Goes row by row because the buffer can be wider than the window; cells beside and above the
  // window keep their text. The cursor stays where it is.
  for (int r = 0; r < rows_; ++r) {
    COORD at{window_.Left, static_cast<SHORT>(window_.Top + r)};
    if (!FillConsoleOutputCharacterW(handle_, L' ', static_cast<DWORD>(cols_), at, &done) ||
        !FillConsoleOutputAttribute(handle_, attr, static_cast<DWORD>(cols_), at, &done)) {
      ok_ = false;
      return;
    }
  }
}

void ConsoleOutput::place_cursor() {
  // Uses col() because col_ itself may lie one past the last column. A failure here does not
  // change ok_.
  SetConsoleCursorPosition(
      handle_, {static_cast<SHORT>(window_.Left + col()), static_cast<SHORT>(window_.Top + row_)});
}

}  // namespace screen
