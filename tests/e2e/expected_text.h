// Helpers that build the texts the lister's end-to-end tests expect, written
// independently of the lister's own code.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace expected {

// Digits with a comma before every group of three from the right.
inline std::string grouped(uint64_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

// A moment given in UTC (the tests run the lister with TZ=UTC).
inline std::time_t utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

}  // namespace expected
