/*
 * Turns a directory entry into coloured pieces of text for a listing of one, two, four or six
 * columns. format_entry unpacks the packed date and time, then fills the cell's parts in display
 * order and sets how many columns to skip after them. Within a layout, files and directories take
 * the same width, so the columns line up as long as names and sizes fit their fields. Padding
 * counts screen columns, not bytes, because names are UTF-8.
 */
#include "tarn/entry_format.h"

#include "dos/attribute_bits.h"
#include "screen/text_width.h"

namespace tarn {
namespace {

// The fields are not range-checked: month can be 0 to 15 and second can reach 62.
struct DateParts {
  int year, month, day, hour, minute, second;
};

// The date packs years since 1980 above four month bits and five day bits, and the time counts
// seconds in twos. Date 0x5A2F gives 45, 1 and 15: 15 January 2025.
DateParts unpack(const FileEntry& e) {
  return {1980 + (e.date >> 9), (e.date >> 5) & 0x0F, e.date & 0x1F,
          e.time >> 11,         (e.time >> 5) & 0x3F, (e.time & 0x1F) * 2};
}

// Zero-padded decimal of at least `digits` digits, appended to `out`; the
// listing writes a dozen of these per entry, so no formatted output here.
void append_number(std::string& out, unsigned value, int digits) {
  char text[12];
  int n = 0;
  do {
    text[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  // Lowers digits rather than n, which still counts the stored digits: 7 in two digits writes one
  // zero, then the 7.
  for (; n < digits; --digits) out.push_back('0');
  while (n > 0) out.push_back(text[--n]);
}

// Appends the text and blanks up to `width` characters.
void append_padded(std::string& out, std::string_view utf8, size_t width) {
  out.append(utf8);
  // A text already wider than the field is kept whole and pushes what follows to the right.
  for (size_t w = text_width(utf8); w < width; ++w) out.push_back(' ');
}

// Appends the decimal size right-aligned in `width` columns (wider when it
// needs more); returns `out`.
std::string& append_size(std::string& out, uint64_t size, size_t width) {
  // The largest 64-bit size has 20 digits. They are produced last digit first and written out
  // backwards.
  char digits[24];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + size % 10);
    size /= 10;
  } while (size != 0);
  for (size_t w = n; w < width; ++w) out.push_back(' ');
  while (n > 0) out.push_back(digits[--n]);
  return out;
}

// The one-column time and date: "hh:mm:ss  " and "Mon dd, yyyy".
std::string long_time(const DateParts& d) {
  std::string text;
  append_number(text, static_cast<unsigned>(d.hour), 2);
  text.push_back(':');
  append_number(text, static_cast<unsigned>(d.minute), 2);
  text.push_back(':');
  append_number(text, static_cast<unsigned>(d.second), 2);
  text += "  ";
  return text;
}
std::string long_date(const DateParts& d) {
  std::string text = month_name(d.month);
  text.push_back(' ');
  append_number(text, static_cast<unsigned>(d.day), 2);
  text += ", ";
  append_number(text, static_cast<unsigned>(d.year), 4);
  return text;
}
// The two-column date "dd-Mon-yy " shows the year modulo 100.
std::string short_date(const DateParts& d) {
  std::string text;
  append_number(text, static_cast<unsigned>(d.day), 2);
  text.push_back('-');
  text += month_name(d.month);
  text.push_back('-');
  // The padding matters here: 2005 leaves 5, shown as 05.
  append_number(text, static_cast<unsigned>(d.year % 100), 2);
  text.push_back(' ');
  return text;
}
std::string short_time(const DateParts& d) {
  std::string text;
  append_number(text, static_cast<unsigned>(d.hour), 2);
  text.push_back(':');
  append_number(text, static_cast<unsigned>(d.minute), 2);
  text.push_back(' ');
  return text;
}

// Must split at the same value as attr_text, so that the hex form gets the hex colour.
PartColor attr_color_of(uint8_t attrib) {
  return attrib > 0x3F ? PartColor::AttrHex : PartColor::Attr;
}

}  // namespace

std::string EntryCell::joined() const {
  std::string out;
  append_joined(out);
  return out;
}

// Adds to what out already holds; skip_after is not turned into blanks here.
void EntryCell::append_joined(std::string& out) const {
  for (const auto& p : parts) out += p.text;
}

// Both forms are seven characters wide, so the time after them stays aligned: 0x21 gives "a___r  "
// and 0x41 gives " 0x41  ".
std::string attr_text(uint8_t attrib) {
  if (attrib > dos::kAttrEveryEntry) {
    // " 0x%2X  ": the byte is at least 0x40, so always two digits.
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string{' ', '0', 'x', kHex[attrib >> 4], kHex[attrib & 0x0F], ' ', ' '};
  }
  std::string letters = "_____";
  if (attrib & dos::kAttrArchive) letters[0] = 'a';
  if (attrib & dos::kAttrDirectory) letters[1] = 'd';
  if (attrib & dos::kAttrSystem) letters[2] = 's';
  if (attrib & dos::kAttrHidden) letters[3] = 'h';
  if (attrib & dos::kAttrReadOnly) letters[4] = 'r';
  return letters + "  ";
}

std::string month_name(int month) {
  static constexpr const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A damaged date can carry month 0 or 13 to 15; the placeholder keeps the three-letter width.
  if (month < 1 || month > 12) return "???";
  return kNames[month - 1];
}

EntryCell format_entry(const FileEntry& e, int columns) {
  EntryCell cell;
  format_entry(e, columns, cell);
  return cell;
}

// Overwrites whatever the cell held, so one cell can serve a whole listing without new allocations
// for each part.
void format_entry(const FileEntry& e, int columns, EntryCell& cell) {
  const DateParts d = unpack(e);
  const bool dir = e.is_file == 0;
  size_t used = 0;
  // The next part, its text emptied; the texts of a reused cell keep their storage.
  const auto part = [&](PartColor color) -> std::string& {
    // Finish with a returned text before asking for the next part: growing the list may move the
    // parts and leave the old reference dangling.
    if (used == cell.parts.size()) cell.parts.emplace_back();
    EntryPart& p = cell.parts[used++];
    p.text.clear();
    p.color = color;
    return p.text;
  };
  const auto name_ext = [&](std::string& out) {
    append_padded(out, e.name, 8);
    append_padded(out, e.ext, 4);
  };
  switch (columns) {
    case 1:
      if (dir) {
        std::string& t = part(PartColor::Dir);
        t.push_back('\\');
        name_ext(t);
        // Nine blanks stand in for the size: 1 + 12 + 9 is 22 columns, as is a file's 12 + 1 + 7 +
        // 2.
        t += "         ";
      } else {
        std::string& t = part(PartColor::Entry);
        name_ext(t);
        t.push_back(' ');
        append_size(part(PartColor::Size), e.size, 7) += "  ";
      }
      part(attr_color_of(e.attrib)) = attr_text(e.attrib);
      part(PartColor::Time) = long_time(d);
      part(PartColor::Date) = long_date(d);
      cell.skip_after = 0;
      break;
    case 2:
      if (dir) {
        std::string& t = part(PartColor::Dir);
        t.push_back('\\');
        name_ext(t);
        t += "   <DIR>  ";
      } else {
        std::string& t = part(PartColor::Entry);
        name_ext(t);
        t += "  ";
        append_size(part(PartColor::Size), e.size, 7) += "  ";
      }
      part(PartColor::Date) = short_date(d);
      part(PartColor::Time) = short_time(d);
      // Name and size take 23 columns, the date 10 and the time 6, so the cell ends at column 39,
      // where the two-column template has its bar; the skip passes over it.
      cell.skip_after = 2;
      break;
    case 4:
      if (dir) {
        std::string& t = part(PartColor::Dir);
        t.push_back('\\');
        name_ext(t);
        t += " <DIR>";
      } else {
        std::string& t = part(PartColor::Entry);
        name_ext(t);
        t.push_back(' ');
        // 12 + 1 + 6 makes 19 columns, and the bar follows at column 19. A size of seven digits or
        // more would run over it.
        append_size(part(PartColor::Size), e.size, 6);
      }
      cell.skip_after = 1;
      break;
    default:  // six columns: a directory's extension loses its dot
      if (dir) {
        std::string& t = part(PartColor::Dir);
        t.push_back('\\');
        append_padded(t, e.name, 8);
        // The backslash takes the column that the dot gives up, keeping the cell at 12. The test
        // for empty is needed because substr(1) on an empty view throws.
        append_padded(t, std::string_view(e.ext).substr(e.ext.empty() ? 0 : 1), 3);
      } else {
        name_ext(part(PartColor::Entry));
      }
      cell.skip_after = 1;
      break;
  }
  // Drops parts left from a longer entry: in one column a file uses five parts and a directory
  // four.
  cell.parts.resize(used);
}

std::string concat(std::initializer_list<std::string_view> parts) {
  // Adding up the lengths first lets the result be allocated once.
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (std::string_view part : parts) out.append(part);
  return out;
}

size_t text_width(std::string_view utf8) {
  return screen::text_columns(utf8);
}

std::string cut_width(std::string_view utf8, size_t width) {
  return std::string(screen::cut_to_columns(utf8, width));
}

std::string pad_right(std::string_view utf8, size_t width) {
  std::string out(utf8);
  for (size_t w = text_width(utf8); w < width; ++w) out.push_back(' ');
  return out;
}

std::string pad_left(std::string_view utf8, size_t width) {
  const size_t w = text_width(utf8);
  // The comparison comes before the subtraction because both are unsigned: a text wider than the
  // field would otherwise wrap to a huge count.
  std::string out(w < width ? width - w : 0, ' ');
  out += utf8;
  return out;
}

}  // namespace tarn
