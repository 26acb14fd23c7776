/*
 * Builds the row patterns by filling every row with blanks and then overwriting the columns where
 * a layout needs frame characters.
 */
#include "tarn/display.h"

namespace tarn {

RowTemplates make_row_templates(const FrameChars& frame) {
  const std::string blanks(kTemplateWidth, ' ');
  RowTemplates rows;
  rows.fill(blanks);
  const char bar = static_cast<char>(frame.bar);
  rows[2][39] = bar;
  for (int col : {19, 39, 59}) rows[4][col] = bar;
  for (int col : {12, 25, 38, 51, 64}) rows[6][col] = bar;
  rows[5] = std::string(kTemplateWidth, static_cast<char>(frame.double_line));

  std::string& tree = rows[7];
  // The line runs to the right edge first; the joints at 34, 48 and 63 then replace cells of it.
  for (int col = 22; col < kTemplateWidth; ++col) tree[col] = static_cast<char>(frame.single_line);
  tree[21] = static_cast<char>(frame.left_joint);
  tree[34] = static_cast<char>(frame.down_joint);
  tree[48] = static_cast<char>(frame.mid_joint);
  tree[63] = static_cast<char>(frame.down_joint);
  return rows;
}

}  // namespace tarn
