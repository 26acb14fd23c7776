/*
 * Checks how lines made of the box characters of code page 437 join what is already on the screen.
 * A table test drives line_cell_char alone, one cell at a time, going from UTF-8 text to a code
 * and back so that the cases read as glyphs. The fixture tests run draw_line on the shared video
 * buffer and look at characters, attributes and untouched neighbours. That buffer outlives a test,
 * so the fixture resets it first.
 */
#include "tarnsetup/draw_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen/cp437.h"
#include "screen/pc.h"
#include "screen/testing.h"

namespace tarnsetup {
namespace {

using Dir = LineDirection;
using Weight = LineWeight;

std::string glyph(uint8_t ch) {
  return std::string(screen::cp437_utf8(ch));
}

// The code page 437 code of a one-character UTF-8 text.
uint8_t code_of(std::string_view utf8) {
  // 0 stands for a character that code page 437 lacks; the table test stops on it.
  return screen::cp437_from_unicode(screen::decode_utf8(utf8).cp).value_or(0);
}

// The part decides which arms the line adds: First the one ahead (right or down), Last the one
// behind (left or up), Middle both. Arms already in the cell stay, so ╤ at the end of a vertical
// line gains an upper arm and becomes ╪, while ╔ at the start of a horizontal line already has its
// right arm and stays ╔.
TEST(LineCellChar, JunctionsCarryTheArmsOfBoth) {
  struct Case {
    const char* current;
    LinePart part;
    Dir dir;
    Weight weight;
    const char* expected;
  } cases[] = {
      // Plain cells take the line character.
      {" ", LinePart::First, Dir::Horizontal, Weight::Single, "─"},
      {"A", LinePart::Middle, Dir::Horizontal, Weight::Double, "═"},
      {"█", LinePart::Last, Dir::Vertical, Weight::Single, "│"},
      {"▓", LinePart::Middle, Dir::Vertical, Weight::Double, "║"},
      // The examples the menus rely on.
      {"║", LinePart::First, Dir::Horizontal, Weight::Double, "╠"},
      {"│", LinePart::Last, Dir::Horizontal, Weight::Double, "╡"},
      {"═", LinePart::First, Dir::Vertical, Weight::Single, "╤"},
      {"─", LinePart::Middle, Dir::Vertical, Weight::Single, "┼"},
      {"╤", LinePart::Last, Dir::Vertical, Weight::Single, "╪"},
      {"║", LinePart::Middle, Dir::Horizontal, Weight::Single, "╫"},
      // The frames of the menus: edges met by inner lines.
      {"║", LinePart::Last, Dir::Horizontal, Weight::Double, "╣"},
      {"║", LinePart::First, Dir::Horizontal, Weight::Single, "╟"},
      {"║", LinePart::Last, Dir::Horizontal, Weight::Single, "╢"},
      {"═", LinePart::Last, Dir::Vertical, Weight::Single, "╧"},
      {"│", LinePart::First, Dir::Horizontal, Weight::Single, "├"},
      {"│", LinePart::Last, Dir::Horizontal, Weight::Single, "┤"},
      {"═", LinePart::Middle, Dir::Vertical, Weight::Double, "╬"},
      {"╔", LinePart::First, Dir::Horizontal, Weight::Double, "╔"},
      {"┐", LinePart::Last, Dir::Vertical, Weight::Single, "┤"},
      {"┌", LinePart::Middle, Dir::Horizontal, Weight::Single, "┬"},
      {"└", LinePart::First, Dir::Vertical, Weight::Single, "├"},
      {"╙", LinePart::Middle, Dir::Horizontal, Weight::Single, "╨"},
      {"╧", LinePart::Last, Dir::Vertical, Weight::Single, "╧"},
      {"╪", LinePart::Middle, Dir::Horizontal, Weight::Double, "╪"},
      // Arms of the other weight on the line's own axis: code page 437 has no
      // mixed axis, so that axis takes the line's weight.
      {"─", LinePart::First, Dir::Horizontal, Weight::Double, "═"},
      {"┘", LinePart::First, Dir::Horizontal, Weight::Double, "╧"},
      {"═", LinePart::Last, Dir::Horizontal, Weight::Single, "─"},
      {"║", LinePart::First, Dir::Vertical, Weight::Single, "│"},
      {"╨", LinePart::First, Dir::Vertical, Weight::Single, "┼"},
      {"╥", LinePart::Last, Dir::Vertical, Weight::Single, "┼"},
      {"╧", LinePart::First, Dir::Vertical, Weight::Double, "╬"},
  };
  for (const Case& c : cases) {
    uint8_t code = code_of(c.current);
    // ASSERT ends the whole test here, as 0 is no glyph to join; the EXPECT below lets the
    // remaining cases run.
    ASSERT_NE(code, 0) << c.current;
    EXPECT_EQ(glyph(line_cell_char(code, c.part, c.dir, c.weight)), c.expected)
        << "on " << c.current << " part " << static_cast<int>(c.part) << " dir "
        << static_cast<int>(c.dir) << " weight " << static_cast<int>(c.weight);
  }
}

class DrawLine : public testing::Test {
 protected:
  void SetUp() override { screen::reset_for_tests(); }
  static std::string row(int r) { return screen::video().row_text(r); }
};

TEST_F(DrawLine, CountsFromOneAndJoinsWhatItCrosses) {
  screen::VideoBuffer& v = screen::video();
  v.set(2, 4, screen::Cell{186, 0x1E});   // ║ where the line starts
  v.set(2, 7, screen::Cell{179, 0x1E});   // │ where it ends
  v.set(2, 10, screen::Cell{179, 0x1E});  // beyond its end: untouched
  // Column 5, row 3 and length 4, counted from one, are cells 4 to 7 of row 2 in the buffer, which
  // counts from zero.
  draw_line(5, 3, 4, Dir::Horizontal, Weight::Double, 0x06);
  // The 3 is the length of │ in UTF-8. Column 7 now holds ╡, so the first │ found is the one in
  // column 10.
  EXPECT_EQ(row(2).substr(0, row(2).find("│") + 3), "    ╠══╡  │");
  EXPECT_EQ(v.cell(2, 4).attr, 0x06);
  EXPECT_EQ(v.cell(2, 5).attr, 0x06);
  EXPECT_EQ(v.cell(2, 7).attr, 0x06);
  EXPECT_EQ(v.cell(2, 10).attr, 0x1E);
  EXPECT_EQ(v.cell(2, 3), (screen::Cell{' ', 0x07}));

  // Down through the double line just drawn.
  draw_line(7, 2, 3, Dir::Vertical, Weight::Single, 0x01);
  EXPECT_EQ(v.cell(1, 6), (screen::Cell{179, 0x01}));
  // The joined cell takes the attribute of the later line, 0x01 in place of 0x06.
  EXPECT_EQ(v.cell(2, 6), (screen::Cell{216, 0x01}));  // ╪
  EXPECT_EQ(v.cell(3, 6), (screen::Cell{179, 0x01}));
  EXPECT_EQ(v.cell(4, 6), (screen::Cell{' ', 0x07}));
}

TEST_F(DrawLine, CellsBeyondTheScreenAreLeftOut) {
  // Columns 77 to 86 are asked for; the row ends at 79.
  draw_line(78, 25, 10, Dir::Horizontal, Weight::Single, 0x01);
  EXPECT_EQ(screen::video().cell(24, 77), (screen::Cell{196, 0x01}));
  EXPECT_EQ(screen::video().cell(24, 79), (screen::Cell{196, 0x01}));
  // Rows 23 to 27 are asked for; 24 is the last.
  draw_line(1, 24, 5, Dir::Vertical, Weight::Double, 0x01);
  EXPECT_EQ(screen::video().cell(23, 0), (screen::Cell{186, 0x01}));
  EXPECT_EQ(screen::video().cell(24, 0), (screen::Cell{186, 0x01}));
}

}  // namespace
}  // namespace tarnsetup
