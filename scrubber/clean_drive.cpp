#include "scrubber/clean_drive.h"

#include <optional>
#include <string>
#include <vector>

#include "dos/attribute_bits.h"
#include "dos/dir_entries.h"
#include "dos/drives.h"
#include "dos/walker.h"
#include "screen/console.h"
#include "screen/pc.h"
#include "scrubber/choice.h"
#include "scrubber/directory_scan.h"
#include "scrubber/result_lines.h"
#include "scrubber/screens.h"

namespace scrubber {
namespace {

constexpr uint8_t kSettableBits =
    dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrSystem | dos::kAttrArchive;

// Asks "Delete NAME? (Y/N)" on the status line; true for Y. Nobody answers
// without a terminal: No.
bool permission_given(const Scrubber& state, const std::string& shown) {
  constexpr std::string_view kAsk = "Delete ", kTail = "? (Y/N)";
  const size_t room = static_cast<size_t>(kStatusTextWidth) - kAsk.size() - kTail.size();
  show_status(std::string(kAsk) + shown.substr(0, room) + std::string(kTail));
  return answer_yes_no(state);
}

// Deletes one chosen file relative to its open directory. A read-only file
// is deleted only with /R, after its write permission is given back; a link
// has no permission of its own (its target's is never touched), so only the
// link goes. 0 or the errno; a file that stays keeps the permissions it had.
int delete_entry(const dos::OpenDir& dir, const dos::DirEntry& entry) {
  const bool make_writable = (entry.attrib & dos::kAttrReadOnly) && !entry.is_link;
  const uint8_t kept = entry.attrib & kSettableBits;
  if (make_writable) {
    if (const int error = dir.set_attributes(entry.name, kept & ~dos::kAttrReadOnly)) return error;
  }
  const int error = dir.remove(entry.name);
  if (error != 0 && make_writable) dir.set_attributes(entry.name, kept);
  return error;
}

void clean_one_file(Scrubber& state, const dos::OpenDir& dir, const dos::DirEntry& entry) {
  const RunSettings& settings = state.settings;
  const std::string shown = screen_text(entry.name);
  if (settings.ask_permission && !permission_given(state, shown)) return;
  if (screen::break_taken()) return;
  if ((entry.attrib & dos::kAttrReadOnly) && !settings.delete_read_only) {
    write_result_line(state, read_only_line(shown));
    return;
  }
  // The file goes first; the line and the counters say "deleted" only once it
  // is gone. No console output stands between the steps of one deletion, so
  // Ctrl-Break (taken at console output) never falls between them.
  const int error = delete_entry(dir, entry);
  if (error != 0) {
    write_result_line(state, failed_line(shown, error));
    return;
  }
  state.files_deleted += 1;
  state.bytes_recovered += static_cast<int64_t>(entry.size);
  write_result_line(state, deleted_line(shown));
  update_counters(state);
}

void clean_directory(Scrubber& state, dos::Walker& walk, size_t index) {
  const std::string path = screen_text(walk.dos_path(index));
  dos::OpenDir dir;
  if (const int error = walk.open_dir(index, dir)) {
    show_status(path + " - " + short_reason(error));
    return;
  }
  show_status(path);
  // The read may be long (a slow disk, a large directory): the status line
  // names the directory all the while, not just from the next output on.
  screen::present();
  // The choice needs names, types and sizes; only a chosen file's attributes
  // are read (read-only decides, and a deletion that fails puts them back),
  // so a directory of many files and few chosen ones costs no attribute read
  // for the rest.
  std::vector<dos::DirEntry> entries;
  const dos::ReadOptions options{.with_dates = false, .threads = 1, .attributes = false};
  if (const int error = dir.read("*.*", dos::kAttrEveryEntry, entries, options)) {
    show_status(path + " - " + short_reason(error));
    // What was read is sound; the rest of the directory is left alone.
  }
  for (const dos::DirEntry& listed : entries) {
    if (screen::break_taken()) return;
    if (!is_candidate(listed, state.settings)) continue;
    dos::DirEntry entry;
    if (!dos::read_entry(dir.dir(), listed.name.c_str(), entry, false)) continue;  // gone since
    if (is_candidate(entry, state.settings)) clean_one_file(state, dir, entry);
  }
}

}  // namespace

bool clean_drive(Scrubber& state, std::string_view drive) {
  const int number = drive[0] - 'A';
  const dos::DriveMapping* mapping = dos::drive_mapping(number);
  if (mapping == nullptr) return false;
  const std::string host_root = mapping->host_root.empty() ? "/" : mapping->host_root;
  int error = 0;
  std::optional<dos::Walker> walk = dos::Walker::open(host_root, std::string(drive) + "\\", error);
  if (!walk) return false;

  // The list of every directory, read once and several at a time, with the
  // run screen showing it go. It notes the directories that hold a file the
  // rules may choose, so that the cleaning pass reads again only those; it
  // decides on what it reads then.
  screen::present();  // the run screen and the drive, before any directory is read
  const std::vector<char> has_candidates = scan_directories(state, *walk);
  if (screen::break_taken()) return true;

  // Cleaning, in breadth-first order: the root, then level by level.
  for (const size_t index : walk->breadth_first()) {
    if (screen::break_taken()) break;
    const dos::WalkDir& dir = walk->dirs()[index];
    if (!dir.read) {
      show_status(screen_text(walk->dos_path(index)) + " - " + short_reason(dir.error));
      continue;
    }
    if (index < has_candidates.size() && has_candidates[index]) {
      clean_directory(state, *walk, index);
    } else {
      show_status(screen_text(walk->dos_path(index)));
    }
  }
  return true;
}

}  // namespace scrubber
