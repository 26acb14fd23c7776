// The file table of one group of file specs: every matching entry of
// the directory, with exclusions applied, coloured and sorted, then listed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tarn/lister.h"

namespace tarn {

// Builds, filters, colours and orders the table for the file specs
// `first` to `last` (indexes into spec_table, inclusive), then lists it.
void collect_files(Lister& lister, size_t first, size_t last);

// Appends the entries that match one file spec, in the order the file
// system returns them; an entry matching two file specs is listed twice.
void scan_spec(Lister& lister, const FileSpec& spec);

// Name and extension fields of a found name: the extension is the last dot
// and up to three columns of characters after it, blank-padded to four
// columns; the name is what stands before that dot, cut to eight columns (a
// wide character takes two, one that would straddle the limit is left out).
void split_found_name(const std::string& found, FileEntry& entry);

// A found name cut as split_found_name cuts it, name and extension joined
// without padding: "node_modules_cache" gives "node_mod", "settings.json"
// gives "settings.jso"; at most 12 columns.
std::string short_name(std::string_view found);

}  // namespace tarn
