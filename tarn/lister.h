// The state of one run of the lister, made in main (or fresh in a test): the
// live settings and option words, what the command line gave, and the display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/output.h"
#include "settings/block.h"
#include "settings/defaults.h"
#include "tarn/display.h"
#include "tarn/file_spec.h"
#include "tarn/listing_state.h"

namespace tarn {

struct Lister {
  // Colours and colour tables of this run. The block's own option words are
  // copied into `options` and `options2` at start and not read again.
  settings::SettingsBlock settings = settings::default_settings();
  uint16_t options = 0;   // ListOptions, live: OPT_ bits
  uint16_t options2 = 0;  // ListOptions2, live: OPT2_ bits

  std::vector<FileSpec> spec_table;          // in command-line order; no fixed limit
  std::vector<std::string> exclusion_table;  // extension parts (".bak", or "" for none)
  std::string batch_prefix;                  // written before each name in batch mode
  std::string batch_suffix;                  // written after each name in batch mode

  DisplayState display;
  ListingState listing;
  FrameChars frame = box_frame_chars();
  RowTemplates row_templates = make_row_templates(box_frame_chars());

  // Plain output: standard output, every write checked (a test may give another).
  screen::CheckedOutput* out = &screen::standard_output();
  bool has_terminal = false;  // a terminal that can show colour output

  bool opt(uint16_t bits) const { return (options & bits) != 0; }
  bool opt2(uint16_t bits) const { return (options2 & bits) != 0; }
};

// A fresh state whose settings and option words come from `block`.
Lister make_lister(const settings::SettingsBlock& block);

}  // namespace tarn
