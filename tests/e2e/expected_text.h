// Helpers that build the texts the lister's end-to-end tests expect, written
// independently of the lister's own code.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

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

// The colour footer's capacity and free-space rows, trimmed, for the grouped
// figures: the free-space text ends in column 78, on the capacity's row when
// at least one blank stays between them, else alone on the next row.
inline std::vector<std::string> disk_rows(const std::string& capacity,
                                          const std::string& free_space) {
  const std::string left = "Disk capacity = " + capacity + " bytes";
  const std::string right = "Available disk space = " + free_space + " bytes";
  if (left.size() + 1 + right.size() <= 79) {
    return {left + std::string(79 - left.size() - right.size(), ' ') + right};
  }
  return {left, std::string(79 - right.size(), ' ') + right};
}

}  // namespace expected
