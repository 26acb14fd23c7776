// Plain output on standard output: UTF-8 text, frame characters as their
// Unicode forms, names made safe for a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tarn/lister.h"

namespace tarn {

// Writes UTF-8 text as it stands; a failed write ends the run (status 2).
void write_plain(Lister& lister, std::string_view text);

// A code page 437 text (frame characters, rules) in UTF-8.
std::string cp437_text_utf8(std::string_view cp437);

// A host name for display: unchanged, except that on a terminal control
// characters show as "?", so that no name can drive the terminal.
std::string shown_name(const Lister& lister, std::string_view name);

// UTF-8 text as code page 437 cells for the composer; characters code page
// 437 lacks, and control characters, show as "?", one per column that the
// character takes (two for a CJK character, none for a combining mark).
std::string composer_text(std::string_view utf8);

}  // namespace tarn
