// The frame of every listing: the drive's figures and volume label, the header
// (stars, path and label, a rule with the column joints) and the footer (a
// rule, the counts and totals, capacity and free space), in both modes.
#pragma once

#include <string>

#include "tarn/lister.h"

namespace tarn {

// Reads cluster size, capacity, free space and volume label of the drive
// `letter`; a drive that cannot be read ends the run with code 1.
void read_disk_figures(Lister& lister, char letter);

// The label as shown everywhere: name right-aligned in 8, extension left in 3.
std::string label_text(const DiskInfo& disk);

// The 80-cell double rule (code page 437) with `joint` at every separator
// column of the row template of the current column layout.
std::string rule_with_joints(const Lister& lister, uint8_t joint);

// Header above the entries of the directory `dir_path` ("c:\\util\\").
void print_header(Lister& lister, const std::string& dir_path);
// Footer below them, with `count` entries.
void print_totals(Lister& lister, size_t count);

// Colour mode: the capacity and free-space row of every footer, the
// free-space text ending in column 78; when the two texts would meet, the
// free-space text goes alone on the next row, still ending in column 78.
void compose_disk_row(Lister& lister);

// Colour mode: the composer moves to the next row without writing the row
// it leaves and without counting it for paging.
void compose_empty_row(Lister& lister);

}  // namespace tarn
