// Writing a group's file table: batch lines, extension groups, or the one-,
// two-, four- and six-column layouts, in colour or plain mode, framed by the
// header and footer.
#pragma once

#include <string>

#include "tarn/lister.h"

namespace tarn {

// Adds up the totals and lists the current file table of the directory
// `dir_path` in the chosen layout.
void list_files(Lister& lister, const std::string& dir_path);

}  // namespace tarn
