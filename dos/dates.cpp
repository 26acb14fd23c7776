#include "dos/dates.h"

#include "dos/local_time.h"

namespace dos {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;

PackedDateTime pack_fields(int year, int month, int day, int hour, int minute, int second) {
  PackedDateTime packed;
  packed.date = static_cast<uint16_t>(((year - kFirstYear) << 9) | (month << 5) | day);
  packed.time = static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
  return packed;
}

PackedDateTime earliest() {
  return pack_fields(kFirstYear, 1, 1, 0, 0, 0);
}
PackedDateTime latest() {
  return pack_fields(kLastYear, 12, 31, 23, 59, 58);
}

}  // namespace

PackedDateTime pack_date_time(std::time_t when) {
  std::tm local{};
  // The conversion fails only for times far outside the packed range on one
  // side or the other.
  if (!to_local_time(when, local)) return when < 0 ? earliest() : latest();
  const int year = local.tm_year + 1900;
  if (year < kFirstYear) return earliest();
  if (year > kLastYear) return latest();
  // A leap second (tm_sec 60) still fits the 5-bit field as 30.
  return pack_fields(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

DateTimeFields unpack_date_time(uint16_t date, uint16_t time) {
  DateTimeFields fields;
  fields.year = kFirstYear + (date >> 9);
  fields.month = (date >> 5) & 0x0F;
  fields.day = date & 0x1F;
  fields.hour = time >> 11;
  fields.minute = (time >> 5) & 0x3F;
  fields.second = (time & 0x1F) * 2;
  return fields;
}

}  // namespace dos
