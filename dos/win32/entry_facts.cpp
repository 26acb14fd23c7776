/*
 * Turns what Windows reports about a file into the facts of a directory entry: the DOS attribute
 * byte, the packed date, the hard link count and, for a link, the type and attributes of its
 * target. The attribute and date conversions work on values already in hand, and follow_link
 * reuses both once it has opened the target. Counting and following ask the host through a
 * directory handle plus a name, and fall back to a plain answer instead of reporting an error.
 */
#include "dos/win32/entry_facts.h"

#include <winternl.h>

#include "dos/dates.h"
#include "dos/win32/nt_open.h"
#include "dos/win32/wide.h"

namespace dos {
namespace {

// The facts NtQueryInformationByName gives for FileStatInformation.
struct FileStat {
  // The system fills this buffer by offset, so the order and width of the fields must stay as they
  // are, even for those nothing here reads.
  LARGE_INTEGER file_id;
  LARGE_INTEGER creation_time;
  LARGE_INTEGER last_access_time;
  LARGE_INTEGER last_write_time;
  LARGE_INTEGER change_time;
  LARGE_INTEGER allocation_size;
  LARGE_INTEGER end_of_file;
  ULONG file_attributes;
  ULONG reparse_tag;
  ULONG number_of_links;
  ACCESS_MASK effective_access;
};
constexpr int kFileStatInformation = 68;

using QueryByName = NTSTATUS(NTAPI*)(POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PVOID, ULONG, int);

// Windows 10 1703 and later ask by name, without opening the file; before
// that (and under wine) the call is missing.
QueryByName query_by_name() {
  // Looked up once, on the first call. A null result is kept as well, so link_count then goes
  // straight to opening the file.
  static const QueryByName call = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const FARPROC found =
        ntdll == nullptr ? nullptr : GetProcAddress(ntdll, "NtQueryInformationByName");
    return reinterpret_cast<QueryByName>(reinterpret_cast<void (*)()>(found));
  }();
  return call;
}

}  // namespace

uint64_t link_count(HostDir dir, std::wstring_view name) {
  if (const QueryByName query = query_by_name()) {
    std::wstring copy(name);
    UNICODE_STRING object{};
    // The string only points into `copy`, which must therefore outlive the query. Lengths are in
    // bytes: a name of 5 UTF-16 units gives 10.
    object.Buffer = copy.data();
    object.Length = static_cast<USHORT>(copy.size() * sizeof(wchar_t));
    object.MaximumLength = object.Length;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &object, OBJ_CASE_INSENSITIVE, dir, nullptr);
    IO_STATUS_BLOCK status_block{};
    FileStat facts{};
    if (NT_SUCCESS(query(&attributes, &status_block, &facts, sizeof facts, kFileStatInformation))) {
      return facts.number_of_links;
    }
    // Some file systems (FAT, shares) do not answer it: the file is opened.
  }
  int error = 0;
  // Not following keeps the count that of the named entry itself, even if it is a link.
  HANDLE file = open_relative(dir, to_utf8(name), FILE_READ_ATTRIBUTES, 0, Follow::kNo, error);
  if (file == nullptr) return 1;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  return known ? info.nNumberOfLinks : 1;
}

uint8_t dos_attributes(DWORD native) {
  constexpr DWORD kDosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                             FILE_ATTRIBUTE_ARCHIVE;
  // The mask leaves at most 0x37, so the cast drops nothing: native 0x2021 becomes 0x21.
  return static_cast<uint8_t>(native & kDosBits);
}

void set_date(DirEntry& entry, const FILETIME& written) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kUnixEpoch = 116'444'736'000'000'000;  // 1970-01-01 in FILETIME ticks
  const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(written.dwHighDateTime) << 32) |
                                             written.dwLowDateTime);
  int64_t seconds = (ticks - kUnixEpoch) / kTicksPerSecond;
  // Division truncates toward zero: one tick before 1970 gives quotient 0 and remainder -1, so
  // this step makes it second -1. Whole seconds leave remainder 0 and stay put.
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
    // The date is left as the caller set it, even with `with_dates`.
    entry.type = EntryType::kRegular;
  }
  // The handle can be open on the fallback path too, when only the query failed.
  if (target != nullptr) CloseHandle(target);
}

}  // namespace dos
