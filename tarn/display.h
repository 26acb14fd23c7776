// The lister's display state: screen geometry, the composed row, the paging
// counts, and the frame characters with the row templates built from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/video.h"

namespace tarn {

// Cells of the composed row: the widest screen is 132 columns, and one more
// cell is copied past the last one written.
inline constexpr int kRowCells = screen::VideoBuffer::kMaxCols + 1;

struct DisplayState {
  int screen_rows = 25;   // rows in use: the BIOS figure, or 43/50 after a switch
  int screen_cols = 80;   // columns in use
  int restore_rows = 25;  // rows expected at exit
  int cur_row = 0;        // screen row the composer writes next
  int cur_col = 0;        // next free cell of the composed row
  std::vector<screen::Cell> row_cells = std::vector<screen::Cell>(kRowCells);
  int columns = 0;                // 1, 2, 4, 6; 0 for tree, extension groups and banner
  int page_lines = 0;             // rows ended by the composer since it started
  int plain_lines = 0;            // plain lines counted since the last pause
  int sep_position = 1;           // plain-mode position of the next cell in its row
  uint8_t start_attr = 0x07;      // text attribute when the program started
  uint8_t search_attrib = 0;      // attribute mask of the directory searches
  bool composer_started = false;  // COMPOSE_START has run: cur_row is a screen row
  // The BIOS reports the terminal's rows (EGA and VGA without a 43/50-line
  // switch): screen_rows follows the terminal when it is resized.
  bool rows_follow_terminal = false;
  int rows_since_pause = 0;  // rows ended by the composer since the last pause
  // The row above cur_row is a footer's empty row, passed over unwritten; no
  // row has been ended since.
  bool after_empty_row = false;
};

// The nine frame characters, as code page 437 bytes.
struct FrameChars {
  uint8_t top_joint = 0xD1;     // joints in rules above columns
  uint8_t bottom_joint = 0xCF;  // joints in rules below columns
  uint8_t cross_joint = 0xD8;   // crossings in the tree header's last rule
  uint8_t bar = 0xB3;           // column separators
  uint8_t double_line = 0xCD;   // the double rule
  uint8_t single_line = 0xC4;   // the single rule of the tree header
  uint8_t left_joint = 0xC3;    // left end of the tree header's single rule
  uint8_t down_joint = 0xC2;    // joints of the tree header's single rule
  uint8_t mid_joint = 0xC5;     // crossing in the tree header's single rule
};

// Box-drawing characters of code page 437.
constexpr FrameChars box_frame_chars() {
  return FrameChars{};
}
// Plain ASCII: "+" for every joint, "|" for the bar, "-" for both rules.
constexpr FrameChars ascii_frame_chars() {
  return FrameChars{'+', '+', '+', '|', '-', '-', '+', '+', '+'};
}

// Eight rows of 80 code page 437 characters, indexed by DisplayState::columns
// for composed rows; 5 is the double rule and 7 the tree header's single rule.
using RowTemplates = std::array<std::string, 8>;
inline constexpr int kTemplateWidth = 80;
RowTemplates make_row_templates(const FrameChars& frame);

}  // namespace tarn
