#include "tarn/whole_names.h"

#include "tarn/entry_format.h"
#include "tarn/file_table.h"

#include "tarn/ascii_case.h"

namespace tarn {

bool cut_loses_name(std::string_view name) {
  return !equal_ignoring_case(short_name(name), name);
}

std::string fit_with_tilde(std::string_view utf8, size_t columns) {
  if (text_width(utf8) <= columns) return std::string(utf8);
  if (columns == 0) return {};
  // A wide character that would straddle the last column is left out: the
  // text is then one column short, never one too wide.
  return cut_width(utf8, columns - 1) + "~";
}

std::string fit_cells_with_tilde(std::string_view cells, size_t columns) {
  if (cells.size() <= columns) return std::string(cells);
  if (columns == 0) return {};
  std::string out(cells.substr(0, columns - 1));
  out.push_back('~');
  return out;
}

}  // namespace tarn
