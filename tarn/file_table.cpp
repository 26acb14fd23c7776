/*
 * Builds one table of directory entries from a run of file specs and hands it to list_files. The
 * entries live in listing.entries, and file_table holds pointers to them, so excluding and
 * ordering touch only the pointers. collect_files empties both, scans spec by spec through
 * scan_spec, sets the letter case, drops the exclusions, then sorts and lists.
 */
#include "tarn/file_table.h"

#include "dos/find.h"
#include "tarn/entry_format.h"
#include "tarn/ext_colors.h"
#include "tarn/layouts.h"
#include "tarn/read_progress.h"
#include "tarn/sorting.h"

#include "tarn/ascii_case.h"

namespace tarn {
namespace {

// A dot and up to three columns of characters, blank-padded to four columns
// (not bytes: a host extension may hold letters beyond ASCII, or wide ones).
std::string padded_extension(std::string ext) {
  const size_t width = text_width(ext);
  // ".c" is two columns wide and gets two blanks, ".sh" gets one. An empty text and a lone dot
  // stay as they are, so "" keeps meaning no extension.
  if (width == 2 || width == 3) ext.append(4 - width, ' ');
  return ext;
}

void remove_excluded(Lister& lister) {
  std::vector<FileEntry*>& table = lister.listing.file_table;
  for (const std::string& exclusion : lister.exclusion_table) {
    // The entries carry padded extensions, so the exclusion is padded the same way; a bare ".c"
    // would not equal ".c  ".
    const std::string padded = padded_extension(exclusion);
    std::erase_if(table, [&](const FileEntry* e) { return equal_ignoring_case(e->ext, padded); });
  }
}

}  // namespace

void split_found_name(const std::string& found, FileEntry& entry) {
  // The last dot counts: "archive.tar.gz" gives the name "archive." and the extension ".gz ", and
  // ".bashrc" gives an empty name and ".bas".
  const size_t dot = found.rfind('.');
  if (dot == std::string::npos) {
    entry.name = cut_width(found, 8);
    entry.ext.clear();
  } else {
    entry.name = cut_width(std::string_view(found).substr(0, dot), 8);
    entry.ext = padded_extension(cut_width(std::string_view(found).substr(dot), 4));
  }
}

std::string short_name(std::string_view found) {
  const size_t dot = found.rfind('.');
  if (dot == std::string_view::npos) return cut_width(found, 8);
  return cut_width(found.substr(0, dot), 8) + cut_width(found.substr(dot), 4);
}

void scan_spec(Lister& lister, const FileSpec& spec) {
  ListingState& l = lister.listing;
  const bool files_only = lister.opt(settings::OPT_FILES_ONLY);
  const bool colour = lister.opt2(settings::OPT2_COLOR);
  dos::FileSearch search;
  for (bool found = search.first(spec.path, lister.display.search_attrib); found;
       found = search.next()) {
    const dos::FoundEntry& f = search.entry();
    const bool is_dir = (f.attrib & dos::kAttrDirectory) != 0;
    if (files_only && is_dir) continue;
    if (f.name == "." || f.name == "..") continue;
    // file_table keeps the address of this element, so the container must not move its elements as
    // it grows.
    FileEntry& e = l.entries.emplace_back();
    split_found_name(f.name, e);
    e.full_name = f.name;
    e.attrib = f.attrib;
    e.size = f.size;
    e.date = f.date;
    e.time = f.time;
    e.is_file = is_dir ? 0 : 1;
    // Needs the extension split_found_name has just set. The case is still the host's here, which
    // the lookup ignores.
    if (colour) e.color = lookup_ext_color(lister.settings, e.ext);
    l.file_table.push_back(&e);
  }
}

void collect_files(Lister& lister, size_t first, size_t last) {
  ListingState& l = lister.listing;
  // The pointers in file_table refer to these entries, so the two are always emptied together.
  l.entries.clear();
  l.file_table.clear();
  l.list_bytes = 0;
  l.list_space = 0;
  {
    ReadProgress progress(lister);
    for (size_t slot = first; slot <= last; ++slot) {
      const FileSpec& spec = lister.spec_table[slot];
      progress.reading(spec.dir_path);
      const size_t before = l.file_table.size();
      scan_spec(lister, spec);
      // The difference is what this spec alone added, counted before exclusions are removed.
      progress.directory_read(spec.dir_path, l.file_table.size() - before);
    }
  }  // the progress line is gone before the listing

  // Batch lines name each file exactly as the file system reports it; the
  // listings show names in lower case, or in upper case with option u.
  const bool upper = lister.opt(settings::OPT_UPPERCASE);
  for (FileEntry* e : l.file_table) {
    if (upper) {
      upper_ascii(e->name);
      upper_ascii(e->ext);
      if (!lister.opt2(settings::OPT2_BATCH)) upper_ascii(e->full_name);
    } else {
      lower_ascii(e->name);
      lower_ascii(e->ext);
      if (!lister.opt2(settings::OPT2_BATCH)) lower_ascii(e->full_name);
    }
  }
  remove_excluded(lister);

  if (!l.file_table.empty()) {
    // Halving moves the masked sort bits down one place to form the key; reverse order is an
    // offset added to it.
    int key = (lister.options & settings::OPT_SORT_MASK) / 2;
    if (lister.opt(settings::OPT_REVERSE)) key += kSortReverse;
    sort_files(l.file_table, key);
    // Runs after the sort, which would otherwise mix the directories back in among the files.
    if (lister.opt(settings::OPT_DIRS_FIRST)) put_dirs_first(l.file_table);
  }
  // Called for an empty table too. The directory of the first spec stands for the whole group.
  list_files(lister, lister.spec_table[first].dir_path);
}

}  // namespace tarn
