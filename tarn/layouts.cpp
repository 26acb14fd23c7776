#include "tarn/layouts.h"

#include <algorithm>

#include "screen/safe_text.h"
#include "tarn/column_order.h"
#include "tarn/compose.h"
#include "tarn/entry_format.h"
#include "tarn/figures.h"
#include "tarn/header_footer.h"
#include "tarn/paging.h"
#include "tarn/plain_output.h"
#include "tarn/whole_names.h"

#include "tarn/ascii_case.h"

namespace tarn {
namespace {

constexpr const char* kNoMatch = "No matching files found.";
// The plain rules' width, which no one-column line passes.
constexpr size_t kPlainWidth = 79;
// Blanks between the date and the whole name.
constexpr size_t kWholeNameGap = 2;
// The least room worth a whole name: one character and the "~".
constexpr size_t kWholeNameLeast = 2;

bool colour(const Lister& lister) {
  return lister.opt2(settings::OPT2_COLOR);
}

void count_line(Lister& lister) {
  if (lister.opt(settings::OPT_PAUSE)) pause_line(lister);
}

void put(Lister& lister, const std::string& utf8, int attr) {
  compose_line(lister, composer_text(utf8), attr, COMPOSE_PUT);
}

uint8_t color_of(const Lister& lister, const FileEntry& e, PartColor part) {
  const settings::SettingsBlock& s = lister.settings;
  switch (part) {
    case PartColor::Entry:
      return static_cast<uint8_t>(e.color);
    case PartColor::Dir:
      return s.dir_color;
    case PartColor::Size:
      return s.size_color;
    case PartColor::Attr:
      return s.attr_color;
    case PartColor::AttrHex:
      return 0x0C;
    case PartColor::Date:
      return s.date_color;
    case PartColor::Time:
      return s.time_color;
  }
  return s.default_file_color;
}

// The entry's fields as a user sees them: names made safe for a terminal.
FileEntry shown_entry(const Lister& lister, const FileEntry& e) {
  FileEntry shown = e;
  shown.name = shown_name(lister, e.name);
  shown.ext = shown_name(lister, e.ext);
  shown.full_name = shown_name(lister, e.full_name);
  return shown;
}

// The entry itself when names go out unchanged; otherwise its shown copy,
// made in `scratch`.
const FileEntry& shown_entry(const Lister& lister, const FileEntry& e, FileEntry& scratch) {
  if (!lister.listing.out_is_terminal) return e;
  scratch = shown_entry(lister, e);
  return scratch;
}

// Batch lines are commands: a name holding a control character is left out
// (a line feed in it would start a command of its own), and standard error
// says which, shown safely.
void write_batch(Lister& lister) {
  const ListingState& l = lister.listing;
  std::string text;
  for (const FileEntry* e : l.file_table) {
    if (screen::has_control_chars(e->full_name)) {
      screen::write_error_line(
          concat({"Left out of the batch lines (a control character in the name): ",
                  screen::terminal_safe(e->full_name)}));
      continue;
    }
    text += lister.batch_prefix;
    text += shown_name(lister, e->full_name);
    text += lister.batch_suffix;
    text += '\n';
  }
  write_plain(lister, text);
  lister.display.cur_row += static_cast<int>(l.file_table.size());
}

void write_no_match(Lister& lister) {
  if (colour(lister)) {
    compose_line(lister, kNoMatch, lister.settings.default_file_color, COMPOSE_END);
  } else {
    write_plain(lister, std::string("\n") + kNoMatch + "\n");
  }
}

// --- extension groups ---

struct GroupStyle {
  std::string plain_title;   // 14 characters
  std::string colour_title;  // 13 or 12 characters
  uint8_t title_color;
  size_t per_line;            // plain names per line
  std::string colour_indent;  // continuation of a colour row
};

std::string plain_item(const FileEntry& e) {
  return e.is_file ? concat({pad_right(e.name, 8), "  "})
                   : concat({"\\", pad_right(e.full_name, 13), "  "});
}
std::string colour_item(const FileEntry& e) {
  return e.is_file ? concat({"  ", pad_right(e.name, 8)})
                   : concat({" \\", pad_right(e.full_name, 13)});
}

void write_group(Lister& lister, const std::vector<const FileEntry*>& group) {
  const settings::SettingsBlock& s = lister.settings;
  const bool dirs = group.front()->is_file == 0;
  if (colour(lister)) {
    const uint8_t first_color = dirs ? s.dir_color : static_cast<uint8_t>(group.front()->color);
    const std::string title =
        dirs ? "Directories: " : pad_right(group.front()->ext, 4) + " files :";
    const std::string indent(dirs ? 13 : 12, ' ');
    put(lister, title, first_color);
    for (const FileEntry* e : group) {
      const std::string item = composer_text(colour_item(*e));
      if (lister.display.cur_col + static_cast<int>(item.size()) > lister.display.screen_cols) {
        compose_line(lister, "", 0, COMPOSE_END);
        put(lister, indent, s.dir_color);
      }
      compose_line(lister, item, dirs ? s.dir_color : static_cast<uint8_t>(e->color), COMPOSE_PUT);
    }
    compose_line(lister, "", 0, COMPOSE_END);
    return;
  }
  const size_t per_line = dirs ? 4 : 6;
  std::string line = dirs ? "Directories:  " : pad_right(group.front()->ext, 4) + " files :  ";
  size_t on_line = 0;
  for (const FileEntry* e : group) {
    if (on_line == per_line) {
      line = std::string(14, ' ');
      on_line = 0;
    }
    line += plain_item(*e);
    if (++on_line == per_line) {
      write_plain(lister, line + "\n");
      count_line(lister);
    }
  }
  if (on_line > 0 && on_line < per_line) {
    write_plain(lister, line + "\n");
    count_line(lister);
  }
}

void write_extension_groups(Lister& lister, const std::string& dir_path) {
  ListingState& l = lister.listing;
  print_header(lister, dir_path);
  if (l.file_table.empty()) {
    write_no_match(lister);
    print_totals(lister, 0);
    return;
  }
  std::vector<FileEntry> shown;
  shown.reserve(l.file_table.size());
  for (const FileEntry* e : l.file_table) shown.push_back(shown_entry(lister, *e));
  for (FileEntry& e : shown) upper_ascii(e.ext);
  size_t i = 0;
  while (i < shown.size()) {
    std::vector<const FileEntry*> group{&shown[i]};
    size_t j = i + 1;
    for (; j < shown.size(); ++j) {
      const bool same = shown[i].is_file == 0
                            ? shown[j].is_file == 0
                            : (shown[j].is_file != 0 && shown[j].ext == shown[i].ext);
      if (!same) break;
      group.push_back(&shown[j]);
    }
    write_group(lister, group);
    i = j;
  }
  if (!colour(lister)) {
    write_plain(lister, "\n");
    count_line(lister);
  }
  print_totals(lister, shown.size());
}

// --- column layouts ---

// Whether the one-column line of `e` (the entry as found, not its shown
// copy) carries the whole name: only when the cut to 8.3 lost part of it.
bool shows_whole_name(const FileEntry& e, int columns) {
  return columns == 1 && cut_loses_name(e.full_name);
}

// The whole name after a one-column line of `used` columns, two blanks after
// the date, cut so that the line ends within `width` columns; empty when there
// is no room for even one character and the "~".
std::string plain_whole_name(const std::string& shown_full_name, size_t used, size_t width) {
  if (used + kWholeNameGap + kWholeNameLeast > width) return {};
  return std::string(kWholeNameGap, ' ') +
         fit_with_tilde(shown_full_name, width - used - kWholeNameGap);
}

// The colour cell of `e` (its shown copy); a one-column line ends after the
// date, or after the whole name when `whole_name` is set, which takes the
// colour of the name's own part and ends within the colour rules' width.
void write_colour_cell(Lister& lister, const FileEntry& e, int columns, EntryCell& cell,
                       bool whole_name) {
  format_entry(e, columns, cell);
  for (size_t p = 0; p < cell.parts.size(); ++p) {
    const bool last = columns == 1 && p + 1 == cell.parts.size() && !whole_name;
    compose_line(lister, composer_text(cell.parts[p].text),
                 color_of(lister, e, cell.parts[p].color), last ? COMPOSE_END : COMPOSE_PUT);
  }
  if (whole_name) {
    const int width = std::min(kTemplateWidth, lister.display.screen_cols);
    const int room = width - lister.display.cur_col - static_cast<int>(kWholeNameGap);
    if (room >= static_cast<int>(kWholeNameLeast)) {
      compose_line(lister, "", static_cast<int>(kWholeNameGap), COMPOSE_SKIP);
      compose_line(lister,
                   fit_cells_with_tilde(composer_text(e.full_name), static_cast<size_t>(room)),
                   color_of(lister, e, cell.parts.front().color), COMPOSE_END);
    } else {
      compose_line(lister, "", 0, COMPOSE_END);
    }
  }
  if (cell.skip_after) compose_line(lister, "", cell.skip_after, COMPOSE_SKIP);
}

void write_columns(Lister& lister, const std::string& dir_path) {
  ListingState& l = lister.listing;
  const int c = lister.display.columns;
  const size_t n = l.file_table.size();
  print_header(lister, dir_path);
  const auto rows = column_rows(n, static_cast<size_t>(c), lister.opt2(settings::OPT2_HORIZONTAL));
  const std::string bar = cp437_text_utf8(std::string(1, static_cast<char>(lister.frame.bar)));
  const std::string blank_cells(c == 4 ? 19 : (c == 6 ? 12 : 0), ' ');
  FileEntry scratch;
  EntryCell cell;
  std::string line;
  for (const auto& row : rows) {
    if (colour(lister)) {
      for (size_t index : row) {
        const FileEntry& found = *l.file_table[index];
        write_colour_cell(lister, shown_entry(lister, found, scratch), c, cell,
                          shows_whole_name(found, c));
      }
      if (c > 1) {
        compose_line(lister, "", 79 - lister.display.cur_col, COMPOSE_SKIP);
        compose_line(lister, "", lister.settings.default_file_color, COMPOSE_END);
      }
      continue;
    }
    line.clear();
    for (size_t k = 0; k < row.size(); ++k) {
      const FileEntry& found = *l.file_table[row[k]];
      const FileEntry& shown = shown_entry(lister, found, scratch);
      format_entry(shown, c, cell);
      cell.append_joined(line);
      if (shows_whole_name(found, c))
        line += plain_whole_name(shown.full_name, text_width(line), kPlainWidth);
      if (c > 1 && static_cast<int>(k + 1) < c) line += bar;
    }
    // A short row is completed with blank cells so that every separator shows.
    if (c > 1 && static_cast<int>(row.size()) < c &&
        (lister.opt2(settings::OPT2_HORIZONTAL) || n < static_cast<size_t>(c))) {
      for (int k = static_cast<int>(row.size()) + 1; k < c; ++k) line += blank_cells + bar;
    }
    line.push_back('\n');
    write_plain(lister, line);
    count_line(lister);
  }
  print_totals(lister, n);
}

}  // namespace

void list_files(Lister& lister, const std::string& dir_path) {
  ListingState& l = lister.listing;
  for (const FileEntry* e : l.file_table) {
    l.list_bytes += e->size;
    l.list_space += cluster_round(e->size, l.disk.cluster_size);
  }
  if (lister.opt2(settings::OPT2_BATCH)) {
    write_batch(lister);
    return;
  }
  if (lister.opt2(settings::OPT2_BY_EXT)) {
    write_extension_groups(lister, dir_path);
    return;
  }
  if (l.file_table.empty()) {
    const int columns = lister.display.columns;
    lister.display.columns = 0;
    print_header(lister, dir_path);
    write_no_match(lister);
    print_totals(lister, 0);
    lister.display.columns = columns;
    return;
  }
  write_columns(lister, dir_path);
}

}  // namespace tarn
