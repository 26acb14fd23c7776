#include "dos/win32/entry_facts.h"

#include "dos/dates.h"
#include "dos/win32/nt_open.h"

namespace dos {

uint8_t dos_attributes(DWORD native) {
  constexpr DWORD kDosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                             FILE_ATTRIBUTE_ARCHIVE;
  return static_cast<uint8_t>(native & kDosBits);
}

void set_date(DirEntry& entry, const FILETIME& written) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kUnixEpoch = 116'444'736'000'000'000;  // 1970-01-01 in FILETIME ticks
  const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(written.dwHighDateTime) << 32) |
                                             written.dwLowDateTime);
  int64_t seconds = (ticks - kUnixEpoch) / kTicksPerSecond;
  if ((ticks - kUnixEpoch) % kTicksPerSecond < 0) --seconds;  // toward the past, as POSIX does
  const PackedDateTime packed = pack_date_time(static_cast<std::time_t>(seconds));
  entry.date = packed.date;
  entry.time = packed.time;
}

void follow_link(HostDir dir, const char* name, DWORD own, bool with_dates, DirEntry& entry) {
  int error = 0;
  HANDLE target = open_relative(dir, name, FILE_READ_ATTRIBUTES, 0, Follow::kYes, error);
  BY_HANDLE_FILE_INFORMATION info{};
  if (target != nullptr && GetFileInformationByHandle(target, &info)) {
    entry.attrib = dos_attributes(info.dwFileAttributes);
    entry.type = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryType::kDirectory
                                                                         : EntryType::kRegular;
    if (with_dates) set_date(entry, info.ftLastWriteTime);
  } else {
    // Its target cannot be reached: an ordinary file, archive, never system.
    entry.attrib =
        static_cast<uint8_t>(kAttrArchive | (dos_attributes(own) & (kAttrReadOnly | kAttrHidden)));
    entry.type = EntryType::kRegular;
  }
  if (target != nullptr) CloseHandle(target);
}

}  // namespace dos
