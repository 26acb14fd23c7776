// Which entries stand in which row of a column layout.
#pragma once

#include <cstddef>
#include <vector>

namespace tarn {

// Rows of 0-based entry indexes for `count` entries in `columns` columns.
// Down the columns (default): rows = ceil(count / columns), and row r shows
// entries rows*k + r for as many columns as hold entries. Across (horizontal):
// `columns` entries a row in table order, only the last row short.
std::vector<std::vector<size_t>> column_rows(size_t count, size_t columns, bool horizontal);

}  // namespace tarn
