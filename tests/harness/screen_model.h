// What a terminal shows: every byte a program writes goes through libvterm,
// and the cells, cursor and scrollback can be read back for checks.
// Rows and columns count from 0.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace harness {

// Colour values of a cell besides the indexed colours 0-255.
constexpr int kDefaultColor = -1;  // the terminal's default (SGR 39 / 49)
constexpr int kRgbColor = -2;      // a direct 24-bit colour

struct ScreenCell {
  std::string text = " ";  // the character as UTF-8; "" for the right half of a wide one
  int fg = kDefaultColor;
  int bg = kDefaultColor;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;

  // For failure messages and table comparisons, e.g. "'A' fg=12 bg=1 blink".
  std::string describe() const;
};

struct CursorPos {
  int row = 0;
  int col = 0;
  friend bool operator==(const CursorPos&, const CursorPos&) = default;
};
// "row 3, col 7", so that failed comparisons read well.
std::ostream& operator<<(std::ostream& out, const CursorPos& pos);

class ScreenModel {
 public:
  // `reply` receives what the terminal answers to queries (cursor position
  // reports and the like); the caller writes it back to the program.
  ScreenModel(int rows, int cols, std::function<void(std::string_view)> reply);
  ~ScreenModel();
  ScreenModel(const ScreenModel&) = delete;
  ScreenModel& operator=(const ScreenModel&) = delete;

  // Interprets bytes the program wrote, in pieces as they were read.
  void feed(std::string_view bytes);
  void resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // A blank default cell outside the screen.
  ScreenCell cell(int row, int col) const;
  // The row's characters, full width, blanks included.
  std::string row_text(int row) const;
  // The row's characters without trailing blanks.
  std::string row_trimmed(int row) const;
  // Every row trimmed, joined with line feeds (trailing empty rows dropped).
  std::string text() const;
  // Where `needle` first appears within one row, if anywhere.
  std::optional<CursorPos> find(std::string_view needle) const;
  bool contains(std::string_view needle) const { return find(needle).has_value(); }
  // Row numbers and texts, for failure messages.
  std::string dump() const;

  CursorPos cursor() const;
  bool cursor_visible() const { return cursor_visible_; }
  // True while the program has switched to the alternate screen.
  bool alt_screen() const { return alt_screen_; }
  int bells() const { return bells_; }
  // True when text written now would take the terminal's default rendition:
  // default colours, no bold, blink, reverse or underline.
  bool pen_is_default() const;

  // Rows that scrolled off the top, oldest first.
  const std::vector<std::vector<ScreenCell>>& scrollback() const { return scrollback_; }
  std::string scrollback_text(int index) const;

 private:
  struct Callbacks;  // libvterm's hooks, defined with the implementation

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_ = 0;
  int cols_ = 0;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int bells_ = 0;
  std::function<void(std::string_view)> reply_;
  std::vector<std::vector<ScreenCell>> scrollback_;
  // The start of a UTF-8 character whose last bytes have not arrived yet: a
  // read can end inside a character, and the terminal must see it whole.
  std::string partial_;
};

}  // namespace harness
