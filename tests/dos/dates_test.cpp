/*
 * Checks the conversion of host times to the packed DOS date and time: the bit fields, the local
 * time zone, and the clamping to 1980 through 2107. A guard object fixes the TZ variable for the
 * length of each test, because the packing uses local time. The last test sets real file times and
 * reads them back through a file search on a mapped drive.
 */
#include "dos/dates.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "dos/find.h"
#include "temp_tree.h"

namespace {

#ifdef _WIN32
// The C runtime's names for the POSIX calls; an empty value unsets.
void set_zone(const char* zone) {
  _putenv_s("TZ", zone);
  _tzset();
}
#else
void set_zone(const char* zone) {
  if (*zone == '\0') {
    unsetenv("TZ");
  } else {
    setenv("TZ", zone, 1);
  }
  // Makes the C library take over the new TZ; without it a later conversion could go on using the
  // old zone.
  tzset();
}
#endif

// Sets a file's modification time; false when the host refuses.
bool set_mtime(const std::string& path, std::time_t mtime) {
#ifdef _WIN32
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A FILETIME counts 100-nanosecond steps from 1601, ten million to the second. The constant
  // added is the distance to 1970, so an mtime of 0 gives just that constant.
  const uint64_t ticks = static_cast<uint64_t>(mtime) * 10000000ULL + 116444736000000000ULL;
  FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  const bool set = SetFileTime(file, nullptr, nullptr, &written) != 0;
  CloseHandle(file);
  return set;
#else
  const timespec times[2] = {{mtime, 0}, {mtime, 0}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

// Runs a test in a fixed time zone and puts the old one back.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    // Copied before set_zone changes the environment, as the pointer from getenv may not outlast
    // that. If TZ was unset, saved_ stays empty and the destructor unsets it again.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    set_zone(zone);
  }
  ~ZoneGuard() { set_zone(saved_.c_str()); }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  std::string saved_;
};

std::string text_of(dos::PackedDateTime packed) {
  const dos::DateTimeFields f = dos::unpack_date_time(packed.date, packed.time);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second);
  return text;
}

TEST(Dates, PacksTheDosBitFields) {
  ZoneGuard zone("UTC");
  // 2024-02-29 13:45:31 UTC: odd seconds fall to the even second below.
  const dos::PackedDateTime packed = dos::pack_date_time(1709214331);
  // The year counts from 1980, so 2024 is stored as 44. Seconds are halved: 31 becomes 15, which
  // reads back as 30.
  EXPECT_EQ(packed.date, (44 << 9) | (2 << 5) | 29);
  EXPECT_EQ(packed.time, (13 << 11) | (45 << 5) | 15);
  EXPECT_EQ(text_of(packed), "2024-02-29 13:45:30");
}

TEST(Dates, UsesLocalTime) {
  // The sign in a POSIX TZ string runs against the usual notation, so -2 means UTC+2.
  ZoneGuard zone("XST-2");  // two hours east of UTC
  // 2020-06-01 23:30:00 UTC is already the next day here.
  EXPECT_EQ(text_of(dos::pack_date_time(1591054200)), "2020-06-02 01:30:00");
}

TEST(Dates, ClampsToThePackedRange) {
  ZoneGuard zone("UTC");
  struct Case {
    std::time_t when;
    const char* expected;
  };
  // The extremes of a 64-bit time_t lie in years too large for the int in struct tm, so a plain
  // local-time conversion has no result for them.
  const Case cases[] = {
      {0, "1980-01-01 00:00:00"},
      {-1, "1980-01-01 00:00:00"},
      {315532799, "1980-01-01 00:00:00"},  // 1979-12-31 23:59:59
      {315532800, "1980-01-01 00:00:00"},
      {4354819199, "2107-12-31 23:59:58"},  // 2107-12-31 23:59:59, last second in range
      {4354819200, "2107-12-31 23:59:58"},  // 2108-01-01
      {std::numeric_limits<std::time_t>::max(), "2107-12-31 23:59:58"},
      {std::numeric_limits<std::time_t>::min(), "1980-01-01 00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_of(dos::pack_date_time(c.when)), c.expected) << c.when;
}

TEST(Dates, FoundEntriesCarryTheClampedModificationTime) {
  ZoneGuard zone("UTC");
  dos_test::TempTree tree;
  struct Case {
    const char* name;
    std::time_t mtime;
    const char* expected;
  };
  const Case cases[] = {
      {"old.txt", 157766400, "1980-01-01 00:00:00"},   // 1975
      {"new.txt", 7258118400, "2107-12-31 23:59:58"},  // 2200
      {"mid.txt", 978352496, "2001-01-01 12:34:56"},
  };
  for (const Case& c : cases) {
    const std::string path = tree.file(c.name, "x");
    // Stops if the host refuses the date, since the search would then find the time the file was
    // created with.
    ASSERT_TRUE(set_mtime(path, c.mtime)) << c.name;
  }
  dos::init_drives({{'D', tree.root(), ""}}, "/");
  for (const Case& c : cases) {
    dos::FileSearch search;
    ASSERT_TRUE(search.first(std::string("d:\\") + c.name, 0)) << c.name;
    EXPECT_EQ(text_of({search.entry().date, search.entry().time}), c.expected) << c.name;
  }
}

}  // namespace
