// The directory reader on Windows: one pass over the directory by its handle
// (GetFileInformationByHandleEx, FileIdBothDirectoryInfo), which gives every
// entry's attributes, size, date and file index at once; only a link asks
// again, for its target's facts.
#include <windows.h>

#include <cerrno>
#include <memory>

#include "dos/host_entries.h"
#include "dos/pattern.h"
#include "dos/win32/entry_facts.h"
#include "dos/win32/errors.h"
#include "dos/win32/nt_open.h"
#include "dos/win32/wide.h"

namespace dos {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;

// The facts of an entry opened by itself (its own, a link's not followed).
bool facts_of_handle(HANDLE handle, HostDir dir, const char* name, bool with_dates, DirEntry& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  const bool directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  out.is_link = is_link_handle(handle);
  out.attrib = dos_attributes(info.dwFileAttributes);
  out.type = directory ? EntryType::kDirectory : EntryType::kRegular;
  out.size = directory ? 0 : (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  out.device = info.dwVolumeSerialNumber;
  out.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  out.links = info.nNumberOfLinks;
  if (with_dates) set_date(out, info.ftLastWriteTime);
  if (out.is_link) follow_link(dir, name, info.dwFileAttributes, with_dates, out);
  return true;
}

}  // namespace

int list_entries(HostDir dir, std::string_view pattern, uint8_t attr_mask,
                 std::vector<DirEntry>& out, const ReadOptions& options) {
  // Every entry of one listing lies on the directory's volume, save mount
  // points, which are links and never entered.
  BY_HANDLE_FILE_INFORMATION here{};
  if (!GetFileInformationByHandle(dir, &here)) return last_errno();
  const bool every_name = pattern == "????????.???" || pattern == "*.*";
  // Aligned for the records, which hold 64-bit fields.
  const auto buffer = std::make_unique_for_overwrite<uint64_t[]>(kBufferBytes / sizeof(uint64_t));
  FILE_INFO_BY_HANDLE_CLASS request =
      options.rewind ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(dir, request, buffer.get(), kBufferBytes)) {
      const DWORD error = GetLastError();
      return error == ERROR_NO_MORE_FILES ? 0 : errno_from_win32(error);
    }
    request = FileIdBothDirectoryInfo;
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
    for (size_t at = 0;;) {
      const auto* record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + at);
      const std::wstring_view wide_name(record->FileName, record->FileNameLength / sizeof(wchar_t));
      const std::string name = to_utf8(wide_name);
      if (name != "." && name != ".." && (every_name || matches_pattern(pattern, name))) {
        DirEntry entry;
        entry.name = name;
        const DWORD native = record->FileAttributes;
        const bool directory = (native & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A reparse point's tag stands where the extended attributes' size would.
        entry.is_link = (native & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                        IsReparseTagNameSurrogate(record->EaSize);
        entry.attrib = dos_attributes(native);
        entry.type = directory ? EntryType::kDirectory : EntryType::kRegular;
        entry.size = directory ? 0 : static_cast<uint64_t>(record->EndOfFile.QuadPart);
        entry.device = here.dwVolumeSerialNumber;
        entry.inode = static_cast<uint64_t>(record->FileId.QuadPart);
        if (options.with_dates) {
          FILETIME written;
          written.dwLowDateTime = record->LastWriteTime.LowPart;
          written.dwHighDateTime = static_cast<DWORD>(record->LastWriteTime.HighPart);
          set_date(entry, written);
        }
        if (entry.is_link) {
          follow_link(dir, name.c_str(), native, options.with_dates, entry);
        } else if (!directory) {
          // The listing gives no count of names: asked of each file, so that
          // sums over a tree count a file of several names once.
          entry.links = link_count(dir, wide_name);
        }
        if (mask_admits(entry.attrib, attr_mask)) out.push_back(std::move(entry));
      }
      if (record->NextEntryOffset == 0) break;
      at += record->NextEntryOffset;
    }
  }
}

int list_entries_in_parts(HostDir dir, std::string_view pattern, uint8_t attr_mask,
                          const ReadOptions& options, size_t, const TakeEntries& take) {
  // The listing gives every entry's facts with its name: read whole, handed
  // over as one part.
  std::vector<DirEntry> entries;
  const int error = list_entries(dir, pattern, attr_mask, entries, options);
  take(entries, true, error);
  return error;
}

bool read_entry(HostDir dir, const char* name, DirEntry& out, bool with_dates) {
  out.name = name;
  const std::string_view wanted = name;
  int error = 0;
  HANDLE handle = nullptr;
  if (wanted == "." && is_open_dir(dir)) {
    return facts_of_handle(dir, dir, "", with_dates, out);
  }
  if (wanted == ".." && is_open_dir(dir)) {
    // The native names have no "..": the parent is named by its path.
    std::string parent = path_of_handle(dir);
    const size_t cut = parent.find_last_of('\\');
    if (parent.empty() || cut == std::string::npos) return false;
    parent.erase(cut + (cut == 2 ? 1 : 0));  // "C:\x" -> "C:\"
    handle = open_relative(kWholePath, parent, FILE_READ_ATTRIBUTES, 0, Follow::kYes, error);
    if (handle == nullptr) return false;
    const bool found = facts_of_handle(handle, kWholePath, parent.c_str(), with_dates, out);
    CloseHandle(handle);
    out.name = name;
    return found;
  }
  handle = open_relative(dir, wanted, FILE_READ_ATTRIBUTES, 0, Follow::kNo, error);
  if (handle == nullptr) return false;
  const bool found = facts_of_handle(handle, dir, name, with_dates, out);
  CloseHandle(handle);
  return found;
}

}  // namespace dos
