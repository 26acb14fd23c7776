// The extension colour list: the used part of the settings' extension table,
// sorted once, then searched for every listed entry in colour mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/block.h"

namespace tarn {

// Sorts the used part of the table (the entries before the end marker, or all
// 60 when there is none) by text, in place; the marker, the entries after it
// and the tree colours keep their places. Texts compare by their upper-case
// forms, as the host's names come in any case.
void prepare_ext_colors(settings::SettingsBlock& block);

// The colour of an entry's extension field (".c  ", ".bat", "" for none) by
// binary search in the prepared table, ignoring case; `default_file_color`
// when it is not in the list.
uint8_t lookup_ext_color(const settings::SettingsBlock& block, std::string_view ext);

}  // namespace tarn
