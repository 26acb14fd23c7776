// The option letters of the default options menu on the two option words,
// and the states the menu shows for them.
#include "tarnsetup/options_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarnsetup/menus.h"
#include "tests/tarnsetup/editor_fixture.h"

namespace tarnsetup {
namespace {

// Both option words together, as a case's start and its result, so that a letter meant for one is
// also seen to leave the other alone.
struct Words {
  uint16_t options;
  uint16_t options2;
};

// Runs the letters in order on one working copy, so each sees what the earlier ones left: "qq"
// turns 0x0004 on and off again.
Words apply(Words start, std::string_view letters) {
  SetupSettings work;
  work.list_options = start.options;
  work.list_options2 = start.options2;
  for (char ch : letters) apply_option_key(work, static_cast<uint8_t>(ch));
  return {work.list_options, work.list_options2};
}

// Some letters choose the value of a two-bit field and replace it whole: a to d write 0x0006, g to
// j 0x0060, and l, m and z 0x0300. So "lm" leaves 0x0200, not 0x0300, and a on 0x0C5E clears both
// bits, giving 0x0C58. Others have a bit of their own, as n has 0x0800 and q has 0x0004 of the
// second word. The letter y changes nothing.
TEST(OptionKeys, EachLetterChangesOnlyItsBits) {
  struct Case {
    const char* letters;
    Words start;
    Words expected;
  } cases[] = {
      {"a", {0x0C5E, 0x0010}, {0x0C58, 0x0010}},
      {"b", {0x0C58, 0x0010}, {0x0C5A, 0x0010}},
      {"C", {0x0C58, 0x0018}, {0x0C5C, 0x0018}},  // the extension list stays on
      {"d", {0x0C58, 0x0010}, {0x0C5E, 0x0010}},
      {"e", {0x0C58, 0x0010}, {0x0C50, 0x0010}},
      {"f", {0x0C58, 0x0010}, {0x0C48, 0x0010}},
      {"g", {0x0C58, 0x0010}, {0x0C18, 0x0010}},
      {"H", {0x0C58, 0x0010}, {0x0C38, 0x0010}},
      {"i", {0x0C18, 0x0010}, {0x0C58, 0x0010}},
      {"j", {0x0C58, 0x0010}, {0x0C78, 0x0010}},
      {"k", {0x0C58, 0x0010}, {0x0C59, 0x0010}},
      {"l", {0x0E58, 0x0010}, {0x0D58, 0x0010}},
      {"m", {0x0D58, 0x0010}, {0x0E58, 0x0010}},
      {"lm", {0x0C58, 0x0010}, {0x0E58, 0x0010}},
      {"lz", {0x0C58, 0x0010}, {0x0C58, 0x0010}},
      {"mz", {0x0C58, 0x0010}, {0x0C58, 0x0010}},
      {"n", {0x0C58, 0x0010}, {0x0458, 0x0010}},
      {"o", {0x0C58, 0x0010}, {0x1C58, 0x0010}},
      {"P", {0x0C58, 0x0010}, {0x2C58, 0x0010}},
      {"q", {0x0C58, 0x0010}, {0x0C58, 0x0014}},
      {"qq", {0x0C58, 0x0010}, {0x0C58, 0x0010}},
      {"r", {0x0C58, 0x0010}, {0x0C58, 0x0018}},
      {"s", {0x0C58, 0x0010}, {0x0C58, 0x0000}},
      {"t", {0x0C58, 0x0010}, {0x0C58, 0x0012}},
      {"u", {0x0C58, 0x0010}, {0x0C58, 0x0011}},
      {"v", {0x0C58, 0x0010}, {0x0858, 0x0010}},
      {"w", {0x0C58, 0x0010}, {0x0C58, 0x0030}},
      {"x", {0x0C58, 0x0010}, {0x0C58, 0x0050}},
      {"wx", {0x0C58, 0x0010}, {0x0C58, 0x0070}},  // both may be on
      {"y", {0x0C58, 0x0010}, {0x0C58, 0x0010}},
      {"19!.;\r ", {0x0C58, 0x0010}, {0x0C58, 0x0010}},
      // Bits the menu does not show are never touched.
      {"abcdefghijklmnopqrstuvwxyz", {0xC0D8, 0xFF80}, {0xFCE7, 0xFFFF}},
      {"z", {0xFFFF, 0xFFFF}, {0xFCFF, 0xFFFF}},
  };
  for (const Case& c : cases) {
    Words got = apply(c.start, c.letters);
    EXPECT_EQ(got.options, c.expected.options) << c.letters;
    EXPECT_EQ(got.options2, c.expected.options2) << c.letters;
  }
}

// Takes the default settings, the reset screen and the key queue from EditorTest.
class OptionsMenu : public EditorTest {};

// Columns from-to of a row, as code page 437 bytes.
std::string cells(int row, int from, int to) {
  std::string out;
  // Both ends are included, and one byte per cell keeps the length equal to the number of columns.
  for (int c = from; c <= to; ++c) out += static_cast<char>(screen::video().cell(row, c).ch);
  return out;
}

TEST_F(OptionsMenu, ShowsTheStatesOfOtherWords) {
  // Sort by date, six columns, uppercase, tree; reverse, batch, ASCII,
  // horizontally, both line modes; everything else off.
  setup_.work.list_options = 0x2000 | 0x0100 | 0x0060 | 0x0006 | 0x0001;
  // The words come to 0x2167 and 0x0067. Letters a to m have rows 2 to 14 on the left and n to z
  // the same rows on the right, so 0x0100 shows as ON for l in row 13 while m in row 14 is off.
  setup_.work.list_options2 = 0x0004 | 0x0002 | 0x0001 | 0x0020 | 0x0040;
  EditorState editor;
  editor.menu = MENU_OPTIONS;
  draw_menu(setup_, editor);
  struct Expect {
    int row;
    int col;
    const char* text;
    uint8_t attr;
  } expected[] = {
      {2, 31, "     ", 0x07},  {5, 31, "<----", 0x0B}, {10, 31, "     ", 0x07},
      {11, 31, "<----", 0x0B}, {6, 32, "off", 0x03},   {7, 32, "off", 0x03},
      {12, 32, "ON ", 0x0B},   {13, 32, "ON ", 0x0B},  {14, 32, "off", 0x03},
      {2, 73, "off", 0x03},    {3, 73, "off", 0x03},   {4, 73, "ON ", 0x0B},
      {5, 73, "ON ", 0x0B},    {6, 73, "off", 0x03},   {7, 73, "off", 0x03},
      {8, 73, "ON ", 0x0B},    {9, 73, "ON ", 0x0B},   {10, 73, "off", 0x03},
      {11, 73, "ON ", 0x0B},   {12, 73, "ON ", 0x0B},  {13, 73, "   ", 0x07},
      {14, 73, "   ", 0x07},
  };
  for (const Expect& e : expected) {
    // The text's length gives the last column: "<----" from column 31 ends at 35. The blank after
    // ON is compared too, since "off" is one letter longer.
    EXPECT_EQ(cells(e.row, e.col, e.col + static_cast<int>(std::strlen(e.text)) - 1), e.text)
        << "row " << e.row << " col " << e.col;
    EXPECT_EQ(screen::video().cell(e.row, e.col).attr, e.attr) << "row " << e.row;
  }
}

TEST_F(OptionsMenu, LettersRedrawTheMenu) {
  EditorState editor;
  editor.menu = MENU_OPTIONS;
  type("lbq");
  // Returns once the queued keys run out, with the changes still in the working copy.
  run_editor_from(setup_, editor);
  EXPECT_EQ(setup_.work.list_options, 0x0D5A);
  EXPECT_EQ(setup_.work.list_options2, 0x0014);
  EXPECT_EQ(cells(13, 32, 34), "ON ");
  EXPECT_EQ(cells(3, 31, 35), "<----");
  EXPECT_EQ(cells(2, 31, 35), "     ");
  EXPECT_EQ(cells(5, 73, 75), "ON ");
  // Letters mean nothing in the colour menus.
  editor.menu = MENU_HEADING;
  // Had q been taken, 0x0004 would go off again and leave 0x0010, so an unchanged 0x0014 shows
  // that it was ignored.
  type("q");
  run_editor_from(setup_, editor);
  EXPECT_EQ(setup_.work.list_options2, 0x0014);
}

}  // namespace
}  // namespace tarnsetup
