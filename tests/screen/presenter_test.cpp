#include "screen/presenter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "screen/cp437.h"

namespace screen {
namespace {

void write_text(VideoBuffer& v, int row, int col, std::string_view text, uint8_t attr = 0x07) {
  for (char ch : text) v.set(row, col++, Cell{static_cast<uint8_t>(ch), attr});
}

std::string render(Presenter& p, VideoBuffer& v, const BiosState& b,
                   RenderMode mode = RenderMode::Colour) {
  std::string out;
  int scrolls = v.take_full_scrolls();
  std::vector<Cell> gone = v.take_scrolled_rows();
  p.render(Frame{v, b, mode, scrolls, &gone}, out);
  return out;
}

TEST(Presenter, FullScreenFirstFrameClearsThenOnlyChangesAreSent) {
  VideoBuffer v(2, 3);
  BiosState b;
  write_text(v, 0, 0, "abc");
  write_text(v, 1, 0, "def");
  Presenter p(PresentForm::FullScreen);
  p.set_terminal_size(10, 10);
  EXPECT_EQ(render(p, v, b), "\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40mabc\x1b[2Hdef\x1b[H\x1b[?25h");

  v.set(1, 1, Cell{'X', 0x1E});
  EXPECT_EQ(render(p, v, b), "\x1b[2;2H\x1b[93;44mX\x1b[H");
  EXPECT_EQ(render(p, v, b), "");  // nothing changed, cursor already home

  b.cursor_row = 1;
  b.cursor_col = 2;
  b.cursor_visible = false;
  EXPECT_EQ(render(p, v, b), "\x1b[2;3H\x1b[?25l");
}

TEST(Presenter, ShortGapIsRewrittenLongGapIsJumped) {
  VideoBuffer v(1, 30);
  BiosState b;
  Presenter p(PresentForm::FullScreen);
  p.set_terminal_size(5, 40);
  render(p, v, b);
  v.set(0, 2, Cell{'X', 0x07});
  v.set(0, 4, Cell{'Y', 0x07});   // blanks before and between: rewritten
  v.set(0, 20, Cell{'Z', 0x07});  // far away: moved over
  EXPECT_EQ(render(p, v, b), "  X Y\x1b[15CZ\r");
}

TEST(Presenter, ClipsToTheTerminal) {
  VideoBuffer v(3, 5);
  BiosState b;
  b.cursor_row = 2;
  b.cursor_col = 4;
  for (int r = 0; r < 3; ++r) write_text(v, r, 0, "vwxyz");
  Presenter p(PresentForm::FullScreen);
  p.set_terminal_size(2, 3);
  // Only the top-left 2x3 is drawn; the cursor stays inside the terminal.
  EXPECT_EQ(render(p, v, b), "\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40mvwx\x1b[2Hvwx\x1b[2;3H\x1b[?25h");
}

TEST(Presenter, MonochromeHidesBlankAttribute) {
  VideoBuffer v(1, 3);
  BiosState b;
  write_text(v, 0, 0, "ab", 0x00);
  write_text(v, 0, 2, "c", 0x70);
  Presenter p(PresentForm::FullScreen);
  p.set_terminal_size(5, 10);
  EXPECT_EQ(render(p, v, b, RenderMode::Mono),
            "\x1b[0m\x1b[H\x1b[2J\x1b[0m  \x1b[0;7mc\r\x1b[?25h");
}

TEST(Presenter, InlineSendsNothingForUntouchedCells) {
  VideoBuffer v(3, 4);
  BiosState b;
  b.cursor_row = 1;
  Presenter p(PresentForm::Inline);
  p.set_terminal_size(3, 4);
  p.assume_shown(v);
  EXPECT_EQ(render(p, v, b), "\x1b[2H\x1b[?25h");
  write_text(v, 1, 1, "q", 0x02);
  EXPECT_EQ(render(p, v, b), "\x1b[C\x1b[0;32;40mq\r");
}

// A cleared screen must clear the terminal too: blank cells equal to what the
// presenter takes as shown would otherwise never be sent over old text.
TEST(Presenter, InlineClearReachesTheTerminal) {
  VideoBuffer v(2, 3);
  BiosState b;
  Presenter p(PresentForm::Inline);
  p.set_terminal_size(2, 3);
  p.assume_shown(v);
  render(p, v, b);
  p.clear_terminal();
  EXPECT_EQ(render(p, v, b), "\x1b[0m\x1b[H\x1b[2J");
  write_text(v, 0, 0, "a");
  EXPECT_EQ(render(p, v, b), "\x1b[0;37;40ma\b");
}

TEST(Presenter, InlineScrollBecomesLineFeedsAtTheBottom) {
  VideoBuffer v(3, 4);
  v.keep_scrolled_rows(true);
  BiosState b;
  b.cursor_row = 2;
  write_text(v, 0, 0, "aaaa");
  write_text(v, 1, 0, "bbbb");
  write_text(v, 2, 0, "cccc");
  Presenter p(PresentForm::Inline);
  p.set_terminal_size(3, 4);
  p.assume_shown(v);
  v.scroll_up(0, 0, 2, 3, 1, 0x07);
  write_text(v, 2, 0, "dddd");
  // Where the terminal's cursor is not known, the bottom row is found by
  // position; a row that reaches the last column ends with a carriage return.
  EXPECT_EQ(render(p, v, b), "\x1b[3H\n\x1b[0;37;40mdddd\r\x1b[?25h");

  // Known, it is reached by relative moves only.
  p.assume_shown(v);
  p.set_cursor_known(0, 2);
  v.scroll_up(0, 0, 2, 3, 1, 0x07);
  write_text(v, 2, 0, "eeee");
  EXPECT_EQ(render(p, v, b), "\x1b[2B\r\n\x1b[0;37;40meeee\r");
}

TEST(Presenter, InlineScrollSendsRowsThatWereNeverPresented) {
  VideoBuffer v(2, 2);
  v.keep_scrolled_rows(true);
  BiosState b;
  b.cursor_row = 1;
  Presenter p(PresentForm::Inline);
  p.set_terminal_size(2, 2);
  p.assume_shown(v);
  p.set_cursor_known(1, 0);
  write_text(v, 0, 0, "AA");
  write_text(v, 1, 0, "BB");
  v.scroll_up(0, 0, 1, 1, 1, 0x07);
  write_text(v, 1, 0, "CC");
  v.scroll_up(0, 0, 1, 1, 1, 0x07);
  write_text(v, 1, 0, "DD");
  // From the first row that differs, every row in order, each new one
  // brought in by a line feed at the bottom with the attributes reset first
  // (or the new row fills with the background colour).
  EXPECT_EQ(render(p, v, b),
            "\x1b[A\x1b[0;37;40mAA\r\nBB\r"
            "\x1b[0m\n\x1b[0;37;40mCC\r"
            "\x1b[0m\n\x1b[0;37;40mDD\r\x1b[?25h");
}

// A terminal emulator that reads the presenter's bytes back, with scrollback.
class Emulator {
 public:
  Emulator(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.sb_pushline = [](int cols, const VTermScreenCell* cells, void* user) {
      std::string line;
      for (int c = 0; c < cols; ++c) append_utf8(line, cells[c].chars[0] ? cells[c].chars[0] : ' ');
      static_cast<Emulator*>(user)->scrollback.push_back(line);
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }
  VTermState* state() const { return vterm_obtain_state(vt_); }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(state(), &pos);
    return pos;
  }

  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    return c;
  }
  std::string row_text(int row, int cols) const {
    std::string line;
    for (int c = 0; c < cols; ++c) {
      uint32_t ch = cell(row, c).chars[0];
      append_utf8(line, ch ? ch : ' ');
    }
    return line;
  }

  std::vector<std::string> scrollback;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

int ansi_index(int pc_colour, bool bright) {
  return ansi_colour(pc_colour & 7) + (bright ? 8 : 0);
}

// Random frames with random attribute changes: whatever the presenter sends,
// the emulated terminal must end up showing exactly the buffer, in colour and
// in monochrome.
TEST(Presenter, EmulatedTerminalAlwaysShowsTheBuffer) {
  constexpr int kRows = 6;
  constexpr int kCols = 12;
  for (RenderMode mode : {RenderMode::Colour, RenderMode::Mono}) {
    std::mt19937 rng(7);
    VideoBuffer v(kRows, kCols);
    BiosState b;
    Presenter p(PresentForm::FullScreen);
    p.set_terminal_size(kRows, kCols);
    Emulator term(kRows, kCols);
    for (int frame = 0; frame < 200; ++frame) {
      int changes = static_cast<int>(rng() % 12);
      for (int i = 0; i < changes; ++i) {
        auto ch = static_cast<uint8_t>(rng() % 256);
        auto attr = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 256 : 0x07);
        v.set(static_cast<int>(rng() % kRows), static_cast<int>(rng() % kCols), Cell{ch, attr});
      }
      b.cursor_row = static_cast<int>(rng() % kRows);
      b.cursor_col = static_cast<int>(rng() % kCols);
      term.feed(render(p, v, b, mode));
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
          VTermScreenCell got = term.cell(r, c);
          Cell want = v.cell(r, c);
          uint8_t a = want.attr;
          char32_t ch = attr_hidden(a, mode) ? U' ' : cp437_to_unicode(want.ch);
          ASSERT_EQ(got.chars[0] ? got.chars[0] : U' ', ch)
              << "frame " << frame << " at " << r << "," << c;
          ASSERT_EQ(got.attrs.blink, (a & 0x80) ? 1u : 0u) << r << "," << c;
          if (mode == RenderMode::Colour) {
            ASSERT_EQ(got.fg.indexed.idx, ansi_index(a & 0x0F, a & 0x08)) << r << "," << c;
            ASSERT_EQ(got.bg.indexed.idx, ansi_index(a >> 4, false)) << r << "," << c;
          } else {
            bool reverse = (a & 0x77) == 0x70;
            ASSERT_EQ(got.attrs.reverse, reverse ? 1u : 0u) << r << "," << c;
            ASSERT_EQ(got.attrs.bold, !reverse && (a & 0x08) ? 1u : 0u) << r << "," << c;
            ASSERT_EQ(got.attrs.underline, (a & 0x77) == 0x01 ? 1u : 0u) << r << "," << c;
          }
        }
      }
      VTermPos cursor{};
      vterm_state_get_cursorpos(term.state(), &cursor);
      ASSERT_EQ(cursor.row, b.cursor_row);
      ASSERT_EQ(cursor.col, b.cursor_col);
    }
  }
}

TEST(Presenter, EmulatedInlineScrollFillsTheScrollback) {
  constexpr int kRows = 4;
  constexpr int kCols = 8;
  VideoBuffer v(kRows, kCols);
  v.keep_scrolled_rows(true);
  BiosState b;
  Presenter p(PresentForm::Inline);
  p.set_terminal_size(kRows, kCols);
  p.assume_shown(v);
  Emulator term(kRows, kCols);
  // A lister writing 11 rows from the top, scrolling at the bottom, presenting
  // only now and then.
  int row = 0;
  for (int i = 0; i < 11; ++i) {
    write_text(v, row, 0, "line" + std::to_string(i), 0x1E);
    if (row + 1 == kRows) {
      v.scroll_up(0, 0, kRows - 1, kCols - 1, 1, 0x07);
    } else {
      ++row;
    }
    if (i % 4 == 3) term.feed(render(p, v, b));
  }
  term.feed(render(p, v, b));
  std::vector<std::string> expected_back;
  for (int i = 0; i < 8; ++i) expected_back.push_back("line" + std::to_string(i) + "   ");
  EXPECT_EQ(term.scrollback, expected_back);
  for (int r = 0; r < kRows; ++r) EXPECT_EQ(term.row_text(r, kCols), v.row_text(r));
  // The fresh bottom row was not filled with the rows' blue background.
  VTermScreenCell corner = term.cell(kRows - 1, kCols - 1);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&corner.bg));
}

// The terminal is resized while a stream of rows is on its way (shrunk, then
// grown): the terminal moves what it shows keeping the cursor's row, the rest
// of the stream goes on from there, and once the presenter follows the
// resize every row is in the scrollback or on the screen once, in order.
TEST(Presenter, EmulatedInlineStreamSurvivesResizesOnTheWay) {
  constexpr int kCols = 10;
  for (const int to_rows : {3, 9}) {
    SCOPED_TRACE(to_rows);
    int rows = 6;
    VideoBuffer v(rows, kCols);
    v.keep_scrolled_rows(true);
    BiosState b;
    Presenter p(PresentForm::Inline);
    p.set_terminal_size(rows, kCols);
    p.assume_shown(v);
    p.set_cursor_known(0, 0);
    Emulator term(rows, kCols);
    int row = 0;
    int next_line = 0;
    // Rows as the lister writes them, the cursor after the last one.
    auto write_lines = [&](int count) {
      for (int i = 0; i < count; ++i) {
        write_text(v, row, 0, "line" + std::to_string(next_line++));
        if (row + 1 == rows) {
          v.scroll_up(0, 0, rows - 1, kCols - 1, 1, 0x07);
        } else {
          ++row;
        }
      }
      b.cursor_row = row;
    };
    write_lines(20);
    const std::string bytes = render(p, v, b);
    term.feed(bytes.substr(0, bytes.size() / 2));
    term.resize(to_rows, kCols);
    term.feed(bytes.substr(bytes.size() / 2));

    // The screen layer's part: where is the cursor now, and the buffer follows.
    const VTermPos at = term.cursor();
    const int moved_up = row - at.row;
    VideoBuffer next(to_rows, kCols);
    next.keep_scrolled_rows(true);
    for (int r = 0; r < to_rows; ++r) {
      for (int c = 0; c < kCols; ++c) next.set(r, c, v.cell(r + moved_up, c));
    }
    p.follow_resize(next, moved_up, at.row, at.col, to_rows, kCols);
    v = next;
    rows = to_rows;
    row = at.row;
    write_lines(12);
    term.feed(render(p, v, b));

    std::vector<std::string> seen = term.scrollback;
    for (int r = 0; r < term.cursor().row; ++r) seen.push_back(term.row_text(r, kCols));
    std::vector<std::string> expected;
    for (int i = 0; i < next_line; ++i) {
      std::string line = "line" + std::to_string(i);
      expected.push_back(line + std::string(kCols - line.size(), ' '));
    }
    EXPECT_EQ(seen, expected);
  }
}

// After Ctrl-Z and fg the shell's job lines have scrolled the terminal: a
// repaint brings back every row from the first one the program drew, blank
// cells included, and leaves the rows above it (the shell's) alone.
TEST(Presenter, EmulatedInlineRepaintAfterResumeRedrawsOnlyTheProgramsRows) {
  constexpr int kRows = 6;
  constexpr int kCols = 12;
  VideoBuffer v(kRows, kCols);
  BiosState b;
  Emulator term(kRows, kCols);
  term.feed("$ earlier\r\n$ prog\r\n");  // the program starts on row 2
  Presenter p(PresentForm::Inline);
  p.set_terminal_size(kRows, kCols);
  for (int r = 2; r < 5; ++r) write_text(v, r, 0, "line" + std::to_string(r), 0x1E);
  b.cursor_row = 5;
  term.feed(render(p, v, b));
  term.feed("^Z\r\n[1]+ Stopped\r\n$ fg\r\nprog\r\n");
  const std::string shell_row = term.row_text(1, kCols);
  ASSERT_NE(term.row_text(2, kCols), v.row_text(2));

  p.repaint();
  term.feed(render(p, v, b));
  EXPECT_EQ(term.row_text(1, kCols), shell_row);
  for (int r = 2; r < kRows; ++r) EXPECT_EQ(term.row_text(r, kCols), v.row_text(r)) << r;
  VTermPos cursor{};
  vterm_state_get_cursorpos(term.state(), &cursor);
  EXPECT_EQ(cursor.row, 5);
  EXPECT_EQ(render(p, v, b), "");  // a repaint is once
}

}  // namespace
}  // namespace screen
