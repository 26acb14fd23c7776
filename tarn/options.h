// The command line: option groups, exclusions, batch strings and file
// file specs, applied to the lister's state in argument order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tarn/lister.h"

namespace tarn {

// Applies the letters of one option group (the text after "-" or "/") to the
// two option words. Characters that are not option letters are ignored.
void apply_option_letters(std::string_view letters, uint16_t& options, uint16_t& options2);

// The extension part of an exclusion's text: the last dot of the final
// component and what follows, at most 4 characters; "" when there is none or
// the component is "." or "..".
std::string exclusion_extension(std::string_view text);

// What parsing stopped on. `exit_code` 0: go on. 1: the drive of `bad_path` (a
// file spec, as given) does not exist.
struct ParseResult {
  int exit_code = 0;
  std::string bad_path;
};

// Parses `args` from index `first` on (arguments already lower-cased) into the
// option words, exclusion_table, the batch strings and spec_table, where every
// file spec is normalised and split. Stops at the first failure.
ParseResult parse_arguments(Lister& lister, const std::vector<std::string>& args, size_t first);

}  // namespace tarn
