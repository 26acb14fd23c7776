/*
 * Writes the frame round a listing, either through the composer in colour mode or as UTF-8 lines
 * through write_plain. read_disk_figures has to run first, since it fills listing.disk, from which
 * the header takes the label and the footer the capacity and free space. The byte totals also come
 * from the listing state, while the entry count is passed in. Rules are built as code page 437
 * bytes and converted only for plain output.
 */
#include "tarn/header_footer.h"

#include <cstdio>

#include "dos/disk.h"
#include "dos/find.h"
#include "screen/pc.h"
#include "tarn/compose.h"
#include "tarn/entry_format.h"
#include "tarn/exit.h"
#include "tarn/figures.h"
#include "tarn/paging.h"
#include "tarn/plain_output.h"

#include "tarn/ascii_case.h"

namespace tarn {
namespace {

// One column less than the 80-cell rule, so a plain rule leaves the last column of an 80-column
// terminal free.
constexpr size_t kPlainWidth = 79;

bool colour(const Lister& lister) {
  return lister.opt2(settings::OPT2_COLOR);
}

// Leaves the row open for the next part; end writes the last part and closes the row.
void put(Lister& lister, const std::string& utf8, uint8_t attr) {
  compose_line(lister, composer_text(utf8), attr, COMPOSE_PUT);
}
void end(Lister& lister, const std::string& utf8, uint8_t attr) {
  compose_line(lister, composer_text(utf8), attr, COMPOSE_END);
}

// Used for plain footers only: each line but the last is counted for paging, and only with the
// pause option on.
void count_line(Lister& lister) {
  if (lister.opt(settings::OPT_PAUSE)) pause_line(lister);
}

}  // namespace

// The free-space text ends in column 78. With 64-bit figures it can meet the
// capacity: then it goes alone on the next row, still ending in column 78,
// so that neither text is cut or overwritten.
void compose_disk_row(Lister& lister) {
  const settings::SettingsBlock& s = lister.settings;
  const DiskInfo& disk = lister.listing.disk;
  const std::string free_text = group_digits(disk.disk_free);
  // 29 is the length of "Available disk space = " and " bytes" together. A free space of "1,000"
  // starts at 79 - 34 = 45 and so ends in column 78, counted from 0.
  const int free_start = 79 - (static_cast<int>(free_text.size()) + 29);
  put(lister, "Disk capacity = ", s.normal_color);
  put(lister, group_digits(disk.disk_capacity), s.emphasis_color);
  put(lister, " bytes", s.normal_color);
  // At least one blank must separate the two texts. When there is no room the row is ended first,
  // and the skip below reads cur_col again for the new row.
  if (free_start - lister.display.cur_col < 1) compose_line(lister, "", 0, COMPOSE_END);
  // With COMPOSE_SKIP the attribute argument carries the number of columns to skip. After a
  // capacity of "1,000" cur_col is 27, so 18 columns are skipped to reach 45.
  compose_line(lister, "", free_start - lister.display.cur_col, COMPOSE_SKIP);
  put(lister, "Available disk space = ", s.normal_color);
  put(lister, free_text, s.emphasis_color);
  end(lister, " bytes", s.normal_color);
}

void read_disk_figures(Lister& lister, char letter) {
  // Drives are numbered from 0, so "c" or "C" gives 2.
  const int drive = ascii_lower(letter) - 'a';
  const std::optional<dos::DiskFigures> figures = dos::disk_figures(drive);
  // exit_lister does not return, so figures holds a value from here on.
  if (!figures) exit_lister(lister, 1);
  DiskInfo& disk = lister.listing.disk;
  disk.cluster_size = figures->cluster_bytes;
  disk.disk_capacity = figures->capacity_bytes;
  disk.disk_free = figures->free_bytes;

  // These texts stay when the search below finds no label.
  disk.volume_name = "not used";
  disk.volume_ext = "   ";
  dos::FileSearch search;
  std::string pattern = "c:\\*.*";
  pattern[0] = letter;
  if (search.first(pattern, dos::kAttrLabel)) {
    const std::string& label = search.entry().name;
    // The first dot splits a label, whereas split_found_name splits a file name at its last one.
    const size_t dot = label.find('.');
    // The label is text from outside, shown wherever the listing goes.
    disk.volume_name = shown_name(lister, cut_width(std::string_view(label).substr(0, dot), 8));
    disk.volume_ext =
        dot == std::string::npos
            ? ""
            : shown_name(lister, cut_width(std::string_view(label).substr(dot + 1), 3));
  }
}

std::string label_text(const DiskInfo& disk) {
  // The padding keeps the text 11 columns wide even without an extension: "DISK" becomes four
  // blanks, the name and three blanks.
  return pad_left(disk.volume_name, 8) + pad_right(disk.volume_ext, 3);
}

std::string rule_with_joints(const Lister& lister, uint8_t joint) {
  // Slot 5 is the bare rule. The layouts sit at their own column counts, 1, 2, 4 or 6, so none of
  // them collides with it.
  std::string rule = lister.row_templates[5];
  const std::string& layout = lister.row_templates[static_cast<size_t>(lister.display.columns)];
  for (size_t col = 0; col < rule.size() && col < layout.size(); ++col) {
    // Each byte is one cell in code page 437, so an index into the layout is also a screen column.
    if (layout[col] != ' ') rule[col] = static_cast<char>(joint);
  }
  return rule;
}

void compose_empty_row(Lister& lister) {
  DisplayState& d = lister.display;
  follow_terminal(lister);
  d.cur_col = 0;
  next_row(lister);
  // Tells row_after_output in exit.cpp that the row just left is blank, so the cursor goes to
  // cur_row - 1 at the end of the run.
  d.after_empty_row = true;
}

void print_header(Lister& lister, const std::string& dir_path) {
  const settings::SettingsBlock& s = lister.settings;
  const std::string path = shown_name(lister, dir_path);
  const std::string rule = rule_with_joints(lister, lister.frame.top_joint);
  if (colour(lister)) {
    const std::string stars(40, '*');
    compose_line(lister, stars, s.frame_color, COMPOSE_PUT);
    compose_line(lister, stars, s.frame_color, COMPOSE_END);
    // The parts add up to 13 + 38 + 17 + 11 = 79 columns for a path of up to 38, which keeps the
    // label on this row.
    put(lister, concat({"Directory of ", pad_right(path, 38)}), s.normal_color);
    put(lister, " Volume label is ", s.normal_color);
    end(lister, label_text(lister.listing.disk), s.emphasis_color);
    compose_line(lister, rule, s.frame_color, COMPOSE_END);
    return;
  }
  std::string text =
      concat({"\n", std::string(kPlainWidth, '*'), "\n\nDirectory of ", pad_right(path, 39)});
  // A path wider than 39 columns gets no padding and would run into the label, so the label moves
  // to a line of its own.
  if (text_width(path) > 39) text += "\n";
  text += concat({"Volume label is ", label_text(lister.listing.disk), "\n"});
  // The cut comes before the conversion, while one byte is one column; in UTF-8 it could split a
  // character.
  text += concat({cp437_text_utf8(rule.substr(0, kPlainWidth)), "\n"});
  write_plain(lister, text);
}

void print_totals(Lister& lister, size_t count) {
  const settings::SettingsBlock& s = lister.settings;
  const ListingState& l = lister.listing;
  const std::string rule = rule_with_joints(lister, lister.frame.bottom_joint);
  if (colour(lister)) {
    compose_line(lister, rule, s.frame_color, COMPOSE_END);
    const int columns = lister.display.columns;
    // The rule above needs the real column count for its joints, so this comes after it. The count
    // is put back before returning, because the next header reads it.
    lister.display.columns = 0;
    char number[32];
    // Right-aligned in five columns; a larger count widens the field, and 32 bytes hold any 64-bit
    // value.
    std::snprintf(number, sizeof number, "%5zu", count);
    put(lister, number, s.emphasis_color);
    put(lister, " files totalling ", s.normal_color);
    put(lister, group_digits(l.list_bytes), s.emphasis_color);
    put(lister, " bytes, occupying ", s.normal_color);
    put(lister, group_digits(l.list_space), s.emphasis_color);
    end(lister, " bytes of disk space.", s.normal_color);
    compose_disk_row(lister);
    compose_empty_row(lister);
    lister.display.columns = columns;
    return;
  }
  write_plain(lister, cp437_text_utf8(rule.substr(0, kPlainWidth)) + "\n");
  count_line(lister);
  write_plain(lister,
              concat({std::to_string(count), " files totalling ", group_digits(l.list_bytes),
                      " bytes, occupying ", group_digits(l.list_space), " bytes of disk space\n"}));
  count_line(lister);
  const std::string capacity =
      concat({"Disk capacity = ", group_digits(l.disk.disk_capacity), " bytes"});
  const std::string free_space =
      concat({"Available disk space = ", group_digits(l.disk.disk_free), " bytes"});
  // Two figures of "1,000" give 27 + 9 + 34 = 70 columns, which fit in 80; two of "1,000,000,000"
  // give 35 + 9 + 42 = 86 and are split on such a terminal.
  const std::string line = concat({capacity, "         ", free_space});
  // A terminal narrower than the line would wrap it: the free space goes on
  // its own line, ending where the rule ends, as the colour footer has it.
  if (lister.listing.out_is_terminal &&
      text_width(line) > static_cast<size_t>(screen::terminal_cols())) {
    write_plain(lister, capacity + "\n");
    count_line(lister);
    write_plain(lister, pad_left(free_space, kPlainWidth) + "\n");
    return;
  }
  write_plain(lister, line + "\n");
}

}  // namespace tarn
