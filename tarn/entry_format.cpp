#include "tarn/entry_format.h"

#include <cstdio>

namespace tarn {
namespace {

struct DateParts {
  int year, month, day, hour, minute, second;
};

DateParts unpack(const FileEntry& e) {
  return {1980 + (e.date >> 9), (e.date >> 5) & 0x0F, e.date & 0x1F,
          e.time >> 11,         (e.time >> 5) & 0x3F, (e.time & 0x1F) * 2};
}

std::string printf_text(const char* format, auto... args) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string name_field(const FileEntry& e) {
  return pad_right(e.name, 8);
}
std::string ext_field(const FileEntry& e) {
  return pad_right(e.ext, 4);
}
std::string size_field(const FileEntry& e, size_t width) {
  return pad_left(std::to_string(e.size), width);
}
// The one-column time and date: "hh:mm:ss  " and "Mon dd, yyyy".
std::string long_time(const DateParts& d) {
  return printf_text("%02d:%02d:%02d  ", d.hour, d.minute, d.second);
}
std::string long_date(const DateParts& d) {
  return printf_text("%3s %02d, %04d", month_name(d.month).c_str(), d.day, d.year);
}
// The two-column date "dd-Mon-yy " shows the year modulo 100.
std::string short_date(const DateParts& d) {
  return printf_text("%02d-%3s-%02d ", d.day, month_name(d.month).c_str(), d.year % 100);
}
std::string short_time(const DateParts& d) {
  return printf_text("%02d:%02d ", d.hour, d.minute);
}

PartColor attr_color_of(uint8_t attrib) {
  return attrib > 0x3F ? PartColor::AttrHex : PartColor::Attr;
}

}  // namespace

std::string EntryCell::joined() const {
  std::string out;
  for (const auto& p : parts) out += p.text;
  return out;
}

std::string attr_text(uint8_t attrib) {
  if (attrib > 0x3F) return printf_text(" 0x%2X  ", attrib);
  std::string letters = "_____";
  if (attrib & 0x20) letters[0] = 'a';
  if (attrib & 0x10) letters[1] = 'd';
  if (attrib & 0x04) letters[2] = 's';
  if (attrib & 0x02) letters[3] = 'h';
  if (attrib & 0x01) letters[4] = 'r';
  return letters + "  ";
}

std::string month_name(int month) {
  static constexpr const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return "???";
  return kNames[month - 1];
}

EntryCell format_entry(const FileEntry& e, int columns) {
  const DateParts d = unpack(e);
  const bool dir = e.is_file == 0;
  EntryCell cell;
  auto& parts = cell.parts;
  switch (columns) {
    case 1:
      if (dir) {
        parts.push_back({"\\" + name_field(e) + ext_field(e) + "         ", PartColor::Dir});
      } else {
        parts.push_back({name_field(e) + ext_field(e) + " ", PartColor::Entry});
        parts.push_back({size_field(e, 7) + "  ", PartColor::Size});
      }
      parts.push_back({attr_text(e.attrib), attr_color_of(e.attrib)});
      parts.push_back({long_time(d), PartColor::Time});
      parts.push_back({long_date(d), PartColor::Date});
      break;
    case 2:
      if (dir) {
        parts.push_back({"\\" + name_field(e) + ext_field(e) + "   <DIR>  ", PartColor::Dir});
      } else {
        parts.push_back({name_field(e) + ext_field(e) + "  ", PartColor::Entry});
        parts.push_back({size_field(e, 7) + "  ", PartColor::Size});
      }
      parts.push_back({short_date(d), PartColor::Date});
      parts.push_back({short_time(d), PartColor::Time});
      cell.skip_after = 2;
      break;
    case 4:
      if (dir) {
        parts.push_back({"\\" + name_field(e) + ext_field(e) + " <DIR>", PartColor::Dir});
      } else {
        parts.push_back({name_field(e) + ext_field(e) + " ", PartColor::Entry});
        parts.push_back({size_field(e, 6), PartColor::Size});
      }
      cell.skip_after = 1;
      break;
    default:  // six columns: a directory's extension loses its dot
      if (dir) {
        const std::string ext = e.ext.empty() ? "" : e.ext.substr(1);
        parts.push_back({"\\" + name_field(e) + pad_right(ext, 3), PartColor::Dir});
      } else {
        parts.push_back({name_field(e) + ext_field(e), PartColor::Entry});
      }
      cell.skip_after = 1;
      break;
  }
  return cell;
}

size_t text_width(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string pad_right(std::string_view utf8, size_t width) {
  std::string out(utf8);
  for (size_t w = text_width(utf8); w < width; ++w) out.push_back(' ');
  return out;
}

std::string pad_left(std::string_view utf8, size_t width) {
  const size_t w = text_width(utf8);
  std::string out(w < width ? width - w : 0, ' ');
  out += utf8;
  return out;
}

}  // namespace tarn
