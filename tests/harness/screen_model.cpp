/*
 * Runs program output through libvterm and turns the resulting screen into plain values that
 * checks can compare. Bytes enter at feed(), which holds back an unfinished UTF-8 character;
 * libvterm then updates its screen and calls the hooks in Callbacks, which record bells, cursor
 * visibility, the alternate screen and scrolled-off rows. Reading goes the other way: cell()
 * fetches one libvterm cell, convert() translates it, and the row, text, search and dump methods
 * build on that. The cursor and pen come from libvterm's state layer instead. The hooks keep a raw
 * pointer to the model, so it must stay at one address.
 */
#include "tests/harness/screen_model.h"

#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace harness {
namespace {

// The size of the code point picks the number of bytes: 0x2550 is below 0x10000, so it becomes E2
// 95 90, its top four bits followed by two groups of six.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int color_value(const VTermColor& color, bool background) {
  // The default test must come first: libvterm marks a default colour with a flag beside its
  // ordinary indexed or RGB type, so the later tests could match it too.
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&color) : VTERM_COLOR_IS_DEFAULT_FG(&color)) {
    return kDefaultColor;
  }
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return kRgbColor;
}

ScreenCell convert(const VTermScreenCell& in) {
  ScreenCell out;
  out.text.clear();
  // A cell never written to holds no character; a space keeps the columns after it aligned.
  if (in.chars[0] == 0) {
    out.text = " ";
  } else if (in.chars[0] != static_cast<uint32_t>(-1)) {
    // Combining marks follow the base character in the array, which ends at a zero or when it is
    // full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && in.chars[i] != 0; ++i) {
      append_utf8(out.text, in.chars[i]);
    }
  }
  out.fg = color_value(in.fg, false);
  out.bg = color_value(in.bg, true);
  out.bold = in.attrs.bold;
  out.blink = in.attrs.blink;
  out.reverse = in.attrs.reverse;
  out.underline = in.attrs.underline != VTERM_UNDERLINE_OFF;
  return out;
}

std::string color_name(int color) {
  if (color == kDefaultColor) return "default";
  if (color == kRgbColor) return "rgb";
  return std::to_string(color);
}

std::string trim_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CursorPos& pos) {
  return out << "row " << pos.row << ", col " << pos.col;
}

std::string ScreenCell::describe() const {
  std::string out = "'" + text + "' fg=" + color_name(fg) + " bg=" + color_name(bg);
  if (bold) out += " bold";
  if (blink) out += " blink";
  if (reverse) out += " reverse";
  if (underline) out += " underline";
  return out;
}

// Nested in ScreenModel so that these plain functions, which libvterm can call, may reach private
// fields; `user` is the model passed at registration.
struct ScreenModel::Callbacks {
  static void output(const char* bytes, size_t len, void* user) {
    auto* self = static_cast<ScreenModel*>(user);
    if (self->reply_) self->reply_(std::string_view(bytes, len));
  }
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<ScreenModel*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = value->boolean != 0;
    return 1;
  }
  static int bell(void* user) {
    ++static_cast<ScreenModel*>(user)->bells_;
    return 1;
  }
  static int pushline(int cols, const VTermScreenCell* cells, void* user) {
    auto* self = static_cast<ScreenModel*>(user);
    std::vector<ScreenCell> row;
    row.reserve(static_cast<size_t>(cols));
    // The cells belong to libvterm, so the row is stored as converted copies.
    for (int c = 0; c < cols; ++c) row.push_back(convert(cells[c]));
    self->scrollback_.push_back(std::move(row));
    return 1;
  }
};

ScreenModel::ScreenModel(int rows, int cols, std::function<void(std::string_view)> reply)
    : rows_(rows), cols_(cols), reply_(std::move(reply)) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &Callbacks::output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to this table rather than copying it.
  static const VTermScreenCallbacks kCallbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &Callbacks::settermprop,
      .bell = &Callbacks::bell,
      .resize = nullptr,
      .sb_pushline = &Callbacks::pushline,
      .sb_popline = nullptr,
  };
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Without this the screen layer has no second buffer and refuses a switch to the alternate
  // screen.
  vterm_screen_enable_altscreen(screen_, 1);
  // The reset comes after the hooks are installed, so the properties it sets reach the model too.
  vterm_screen_reset(screen_, 1);
}

ScreenModel::~ScreenModel() {
  // This frees the screen as well, which belongs to the terminal.
  vterm_free(vt_);
}

namespace {

// Bytes at the end of `text` that begin a UTF-8 character not yet complete.
size_t incomplete_tail(std::string_view text) {
  // Three bytes are enough to look at, as the longest UTF-8 character has four and an unfinished
  // one lacks at least one.
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    size_t length = 1;
    if ((byte & 0xE0) == 0xC0) length = 2;
    if ((byte & 0xF0) == 0xE0) length = 3;
    if ((byte & 0xF8) == 0xF0) length = 4;
    // With E2 95 at the end, the lead byte is found at back = 2 and needs 3 bytes, so 2 are held
    // back; once 90 follows, back is 3 and nothing is.
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

void ScreenModel::feed(std::string_view bytes) {
  partial_.append(bytes);
  const size_t keep = incomplete_tail(partial_);
  vterm_input_write(vt_, partial_.data(), partial_.size() - keep);
  // Only the unfinished tail stays, to be joined by the next call's bytes.
  partial_.erase(0, partial_.size() - keep);
  vterm_screen_flush_damage(screen_);
}

void ScreenModel::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  vterm_screen_flush_damage(screen_);
}

ScreenCell ScreenModel::cell(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return ScreenCell{};
  VTermScreenCell raw{};
  if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw)) return ScreenCell{};
  return convert(raw);
}

std::string ScreenModel::row_text(int row) const {
  std::string out;
  for (int c = 0; c < cols_; ++c) out += cell(row, c).text;
  return out;
}

std::string ScreenModel::row_trimmed(int row) const {
  return trim_right(row_text(row));
}

// Blank rows between filled ones survive: rows "a", "", "b", "" give "a\n\nb". On a blank screen
// `last` reaches -1 and the result is empty.
std::string ScreenModel::text() const {
  std::string out;
  int last = rows_ - 1;
  while (last >= 0 && row_trimmed(last).empty()) --last;
  for (int r = 0; r <= last; ++r) {
    out += row_trimmed(r);
    if (r < last) out += '\n';
  }
  return out;
}

std::optional<CursorPos> ScreenModel::find(std::string_view needle) const {
  for (int r = 0; r < rows_; ++r) {
    // Columns, not bytes: walk the cells so that the position counts characters.
    std::string line;
    std::vector<int> col_at_byte;
    for (int c = 0; c < cols_; ++c) {
      std::string t = cell(r, c).text;
      // One entry per byte: if a three-byte character fills column 0 and "x" column 1, the entries
      // are 0, 0, 0, 1, so a match at byte 3 reports column 1.
      col_at_byte.insert(col_at_byte.end(), t.size(), c);
      line += t;
    }
    size_t at = line.find(needle);
    if (at != std::string::npos) return CursorPos{r, col_at_byte[at]};
  }
  return std::nullopt;
}

std::string ScreenModel::dump() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    std::string number = std::to_string(r);
    // Pads row numbers to three places, so 7 becomes "  7"; the min keeps the unsigned subtraction
    // from wrapping on longer numbers.
    out += std::string(3 - std::min<size_t>(3, number.size()), ' ') + number + "|" +
           row_trimmed(r) + "\n";
  }
  return out;
}

CursorPos ScreenModel::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return CursorPos{pos.row, pos.col};
}

// An attribute that libvterm cannot report counts as default.
bool ScreenModel::pen_is_default() const {
  VTermState* state = vterm_obtain_state(vt_);
  VTermValue value{};
  for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
    if (vterm_state_get_penattr(state, attr, &value) && value.boolean) return false;
  }
  // Underline is read as a number because libvterm stores a style there, not a flag.
  if (vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value) && value.number != 0) {
    return false;
  }
  if (vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value) &&
      !VTERM_COLOR_IS_DEFAULT_FG(&value.color)) {
    return false;
  }
  if (vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value) &&
      !VTERM_COLOR_IS_DEFAULT_BG(&value.color)) {
    return false;
  }
  return true;
}

std::string ScreenModel::scrollback_text(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= scrollback_.size()) return "";
  std::string out;
  for (const ScreenCell& c : scrollback_[static_cast<size_t>(index)]) out += c.text;
  return trim_right(out);
}

}  // namespace harness
