#include "settings/block.h"

#include <cstring>

namespace settings {

bool is_end_marker(const ExtColorEntry& entry) {
  return std::memcmp(entry.text, EXT_END_MARKER, 4) == 0;
}

int extension_count(const SettingsBlock& block) {
  int count = 0;
  while (count < EXT_TABLE_SIZE && !is_end_marker(block.ext_table[count])) ++count;
  return count;
}

uint8_t tree_color(const SettingsBlock& block, int level) {
  // Levels deeper than the table provides share the colour of the deepest one.
  if (level < 0) level = 0;
  if (level >= TREE_LEVELS) level = TREE_LEVELS - 1;
  return block.ext_table[EXT_TABLE_SIZE - 1 - level].color;
}

}  // namespace settings
