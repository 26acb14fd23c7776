#include "tarn/setup.h"

#include "dos/attribute_bits.h"
#include "screen/kit.h"
#include "screen/pc.h"

namespace tarn {

using namespace settings;  // the OPT_ and OPT2_ names

int font_rows(Lister& lister) {
  lister.display.screen_cols = screen::video().cols();
  return screen::video().rows();
}

void setup_display(Lister& lister) {
  DisplayState& d = lister.display;
  uint16_t& options = lister.options;
  uint16_t& options2 = lister.options2;

  screen::scr_info().snow_check = false;
  switch (screen::scr_adapter_type()) {
    case 2:  // EGA mono
    case 4:  // VGA mono: the box characters always show
      options2 &= static_cast<uint16_t>(~OPT2_ASCII);
      d.screen_rows = font_rows(lister);
      d.rows_follow_terminal = true;
      break;
    case 9:   // EGA colour
    case 11:  // VGA colour
      d.screen_rows = font_rows(lister);
      d.rows_follow_terminal = true;
      break;
    case 8:   // CGA
    case 10:  // MCGA colour
      d.screen_rows = 25;
      d.screen_cols = 80;
      screen::scr_info().snow_check = true;
      break;
    default:  // none, MDA, MCGA mono, Hercules cards
      d.screen_rows = 25;
      d.screen_cols = 80;
      options2 &= static_cast<uint16_t>(~OPT2_ASCII);
      break;
  }
  d.restore_rows = d.screen_rows;

  if (options2 & OPT2_BY_EXT) {
    options = static_cast<uint16_t>((options & ~OPT_SORT_MASK) | OPT_DIRS_FIRST);
  }
  if (options & OPT_TREE) {
    d.search_attrib = dos::kAttrDirectory | dos::kAttrHidden;
    options = static_cast<uint16_t>((options & ~OPT_SORT_MASK) | OPT_SORT_NAME);
    options2 &= static_cast<uint16_t>(~OPT2_BY_EXT);
  } else {
    d.search_attrib = static_cast<uint8_t>(0xFF & ~dos::kAttrLabel);
  }
  if (!(options & OPT_ALL_FILES)) d.search_attrib &= dos::kAttrDirectory;

  if (options2 & (OPT2_LINES_RETURN | OPT2_LINES_STAY)) {
    for (int lines : {43, 50}) {
      if (screen::scr_set_lines(lines) == 0) {
        if (options2 & OPT2_LINES_RETURN) d.restore_rows = 25;
        d.screen_rows = lines;
        d.rows_follow_terminal = false;
        break;
      }
    }
  }

  // Colour output needs a terminal, and standard output on it: otherwise it
  // falls back to plain output, which goes where standard output goes.
  if ((options & (OPT_HELP | OPT_INFO)) || (options2 & OPT2_ASCII) || !lister.has_terminal ||
      !lister.listing.out_is_terminal) {
    options2 &= static_cast<uint16_t>(~OPT2_COLOR);
  }

  if ((options & OPT_TREE) || (options2 & OPT2_BY_EXT)) {
    d.columns = 0;
  } else {
    switch (options & OPT_COLUMNS_MASK) {
      case OPT_COLUMNS_2:
        d.columns = 2;
        break;
      case OPT_COLUMNS_4:
        d.columns = 4;
        break;
      case OPT_COLUMNS_6:
        d.columns = 6;
        break;
      default:
        d.columns = 1;
        break;
    }
  }
}

}  // namespace tarn
