// Host times as DOS packed dates and times.
#pragma once

#include <cstdint>
#include <ctime>

namespace dos {

// The DOS packed pair: date = year-1980 (bits 15-9), month (8-5), day (4-0);
// time = hours (15-11), minutes (10-5), seconds / 2 (4-0).
struct PackedDateTime {
  uint16_t date = 0;
  uint16_t time = 0;
};

// `when` in local time, packed. A time before 1980 gives 1980-01-01 00:00:00,
// one after 2107 gives 2107-12-31 23:59:58: the range the packed form holds.
PackedDateTime pack_date_time(std::time_t when);

// The fields of a packed pair; seconds are even.
struct DateTimeFields {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
DateTimeFields unpack_date_time(uint16_t date, uint16_t time);

}  // namespace dos
