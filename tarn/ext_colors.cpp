#include "tarn/ext_colors.h"

#include <cstring>
#include <utility>

namespace tarn {
namespace {

unsigned char upper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Byte-wise comparison of the upper-case forms; a prefix is the smaller text.
int compare_upper(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = upper(static_cast<unsigned char>(a[i]));
    const unsigned char y = upper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string_view text_of(const settings::ExtColorEntry& entry) {
  return std::string_view(entry.text, strnlen(entry.text, sizeof entry.text));
}

}  // namespace

void prepare_ext_colors(settings::SettingsBlock& block) {
  const int used = settings::extension_count(block);
  // An exchange sort: for each i, every later j smaller than i is swapped in,
  // leaving the smallest remaining text at i. Entries that compare equal keep
  // the order this gives them, which the table's users rely on.
  for (int i = 0; i + 1 < used; ++i) {
    for (int j = i; j < used; ++j) {
      if (compare_upper(text_of(block.ext_table[i]), text_of(block.ext_table[j])) > 0) {
        std::swap(block.ext_table[i], block.ext_table[j]);
      }
    }
  }
}

uint8_t lookup_ext_color(const settings::SettingsBlock& block, std::string_view ext) {
  // An entry without an extension never takes a table colour.
  if (ext.empty()) return block.default_file_color;
  int low = 0;
  int high = settings::extension_count(block) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int c = compare_upper(ext, text_of(block.ext_table[middle]));
    if (c < 0) {
      high = middle - 1;
    } else if (c > 0) {
      low = middle + 1;
    } else {
      return block.ext_table[middle].color;
    }
  }
  return block.default_file_color;
}

}  // namespace tarn
