// Whole names beside the 8.3 form: a host name that the cut to 8.3 shortens
// is shown whole where a view has room, or cut to that room with "~" last, so
// that two files whose 8.3 forms are alike can still be told apart.
#pragma once

#include <string>
#include <string_view>

namespace tarn {

// True when the 8.3 form of `name` (the part before the last dot cut to 8
// columns, the extension to 3) differs from the name itself, ignoring case.
bool cut_loses_name(std::string_view name);

// The name when it takes at most `columns` columns; otherwise its longest
// start that leaves one column for "~", and the "~". Empty when `columns` is 0.
std::string fit_with_tilde(std::string_view utf8, size_t columns);

// The same for composer text (code page 437 bytes, one cell each).
std::string fit_cells_with_tilde(std::string_view cells, size_t columns);

}  // namespace tarn
