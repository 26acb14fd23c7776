// The file table of one group of file specs: every matching entry of
// the directory, with exclusions applied, coloured and sorted, then listed.
#pragma once

#include <cstddef>

#include "tarn/lister.h"

namespace tarn {

// Builds, filters, colours and orders the table for the file specs
// `first` to `last` (indexes into spec_table, inclusive), then lists it.
void collect_files(Lister& lister, size_t first, size_t last);

// Appends the entries that match one file spec, in the order the file
// system returns them; an entry matching two file specs is listed twice.
void scan_spec(Lister& lister, const FileSpec& spec);

// Name and extension fields of a found name: the extension is the last dot
// and up to three characters after it, blank-padded to four; the name is
// what stands before that dot, cut to eight characters.
void split_found_name(const std::string& found, FileEntry& entry);

}  // namespace tarn
