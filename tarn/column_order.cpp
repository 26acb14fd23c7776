/*
 * Deals the indexes 0 to count - 1 out to display rows, so that a caller can print a column layout
 * one row at a time.
 */
#include "tarn/column_order.h"

namespace tarn {

std::vector<std::vector<size_t>> column_rows(size_t count, size_t columns, bool horizontal) {
  std::vector<std::vector<size_t>> rows;
  if (count == 0 || columns == 0) return rows;
  if (horizontal) {
    for (size_t i = 0; i < count; ++i) {
      if (i % columns == 0) rows.emplace_back();
      rows.back().push_back(i);
    }
    return rows;
  }
  const size_t row_count = (count + columns - 1) / columns;
  // 5 entries in 4 columns give 2 rows and only 3 used columns: 0 2 4 over 1 3.
  const size_t used = (count + row_count - 1) / row_count;
  rows.resize(row_count);
  for (size_t r = 0; r < row_count; ++r) {
    for (size_t k = 0; k < used; ++k) {
      const size_t index = row_count * k + r;
      if (index < count) rows[r].push_back(index);
    }
  }
  return rows;
}

}  // namespace tarn
