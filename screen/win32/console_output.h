// The presenter's terminal bytes drawn into a Windows console's own cells.
// A console may accept the virtual-terminal mode and still show the escape
// sequences as characters (wine's does), so the few sequences the screen
// layer sends are carried out here with the console's calls: text goes into
// the cells at the cursor with the current attribute, moves set the cursor.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <string_view>

namespace screen {

class ConsoleOutput {
 public:
  explicit ConsoleOutput(HANDLE handle) : handle_(handle) {}

  // Carries out `bytes` (UTF-8 text, CR, LF, BS, BEL, CAN and the control
  // sequences CUP, CUU/CUD/CUF/CUB, SGR, ED, DECSTBM, DECTCEM). A sequence
  // or character cut off at the end waits for the rest in the next call.
  // False when the console cannot be written.
  bool write(std::string_view bytes);

  // Where the cursor is, 0-based within the window.
  int row() const { return row_; }
  int col() const { return col_ < cols_ ? col_ : cols_ - 1; }

  // The window's size as the console reports it now; false when it cannot.
  bool read_window();

  // Takes the console's cursor as the cursor when text written past this
  // writer (standard output on the console) has moved it.
  void follow_console_cursor();

 private:
  void control_sequence(std::string_view params, char final);
  void set_graphic_rendition(std::string_view params);
  void put_text(const std::wstring& text);
  void line_feed();
  // A scroll of the whole window as a terminal does it: the top row goes
  // into what the user can scroll back to (the console's buffer above the
  // window). False when the console cannot do that here: the window's own
  // rows scroll then.
  bool scroll_into_history();
  void clear_window();
  void place_cursor();

  HANDLE handle_;
  std::string held_;  // an incomplete sequence or character
  SMALL_RECT window_{0, 0, 79, 24};
  int rows_ = 25;
  int cols_ = 80;
  int row_ = 0;
  int col_ = 0;  // cols_ after the last column: the wrap is pending
  int top_ = 0;  // the scroll region, 0-based, inclusive
  int bottom_ = 24;
  WORD attr_ = 0x07;
  bool reverse_ = false;
  bool ok_ = true;
};

}  // namespace screen
