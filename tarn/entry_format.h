// The texts of one listed entry in each column layout, as coloured parts.
// Plain output writes the parts joined; colour output composes each part in
// its own colour. Texts are UTF-8; widths are display widths, not bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tarn/file_entry.h"

namespace tarn {

// Which colour of the settings a part takes.
enum class PartColor {
  Entry,    // the entry's own colour (extension table or default file colour)
  Dir,      // dir_color
  Size,     // size_color
  Attr,     // attr_color
  AttrHex,  // 0x0C: attribute bytes above 0x3F shown in hexadecimal
  Date,     // date_color
  Time,     // time_color
};

struct EntryPart {
  std::string text;
  PartColor color;
};

struct EntryCell {
  std::vector<EntryPart> parts;
  int skip_after = 0;  // composer columns skipped after the cell in colour mode
  // The cell's text for plain output: the parts joined.
  std::string joined() const;
  void append_joined(std::string& out) const;
};

// Five letters "adshr" with "_" for each unset bit; bytes above 0x3F give
// " 0xNN" style hexadecimal instead. Both followed by two blanks.
std::string attr_text(uint8_t attrib);
// "Jan".."Dec"; "???" for a month outside 1-12 (a damaged date stamp).
std::string month_name(int month);

// The cell of `entry` in the layout of `columns` (1, 2, 4 or 6).
EntryCell format_entry(const FileEntry& entry, int columns);
// The same into `cell`, whose storage is reused: the listing formats every
// entry through one cell.
void format_entry(const FileEntry& entry, int columns, EntryCell& cell);

// The texts one after another. Builds cell texts without the temporaries of
// `"literal" + std::string`, which GCC 12's -Wrestrict misreads at -O2.
std::string concat(std::initializer_list<std::string_view> parts);

// UTF-8 helpers: display width in terminal columns (a CJK character takes
// two), left-aligned padding and right-aligned padding to a display width.
size_t text_width(std::string_view utf8);
// The longest start of the text that fits in `width` columns: how names are
// cut to 8.3, a DOS character being one column.
std::string cut_width(std::string_view utf8, size_t width);
std::string pad_right(std::string_view utf8, size_t width);
std::string pad_left(std::string_view utf8, size_t width);

}  // namespace tarn
