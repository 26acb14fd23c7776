/*
 * Turns the parsed file specs into listings, one group at a time. The whole table is expanded and
 * sorted, then each run of neighbours with the same dir_path is narrowed to the specs it needs and
 * passed to the tree or the file collector. The helpers insert into and erase from the shared
 * table, so each returns the group's new inclusive end, and the driver must carry that on to find
 * the next group.
 */
#include "tarn/listing.h"

#include "tarn/exit.h"
#include "tarn/ext_colors.h"
#include "tarn/file_table.h"
#include "tarn/header_footer.h"
#include "tarn/patterns.h"
#include "tarn/plain_output.h"
#include "tarn/tree.h"

namespace tarn {
namespace {

// Orders file specs [first, last) by their path texts, byte by byte.
void order_by_path(std::vector<FileSpec>& specs, size_t first, size_t last) {
  for (size_t j = first; j + 1 < last; ++j) {
    for (size_t i = j + 1; i < last; ++i) {
      if (specs[j].path.compare(specs[i].path) > 0) std::swap(specs[j], specs[i]);
    }
  }
}

bool is_catch_all(const FileSpec& spec) {
  return spec.name == "????????" && spec.ext == ".???";
}

// Executables only: the group gets the three executable patterns of its
// directory, and loses every catch-all pattern. Returns the new group end.
size_t add_executable_patterns(std::vector<FileSpec>& specs, size_t start, size_t end) {
  // A copy, since the table is changed below.
  const std::string dir_path = specs[start].dir_path;
  std::vector<FileSpec> added;
  for (const char* pattern : {"????????.bat", "????????.com", "????????.exe"}) {
    FileSpec spec;
    spec.path = dir_path + pattern;
    split_spec(spec);
    added.push_back(std::move(spec));
  }
  specs.insert(specs.begin() + static_cast<std::ptrdiff_t>(end + 1), added.begin(), added.end());
  end += added.size();
  // The slot stays put after an erase because the next spec moves into it. With a single catch-all
  // at 0, the insert makes end 3 and the erase makes it 2, leaving the three added patterns.
  for (size_t slot = start; slot <= end;) {
    if (is_catch_all(specs[slot])) {
      specs.erase(specs.begin() + static_cast<std::ptrdiff_t>(slot));
      --end;
    } else {
      ++slot;
    }
  }
  return end;
}

// Drops the file specs that another one of the group already covers.
// Returns the new group end.
size_t drop_redundant(std::vector<FileSpec>& specs, size_t start, size_t end) {
  // Only the neighbours i and j = i + 1 are compared, so the group must be sorted first. The loop
  // needs two specs, so one always remains.
  size_t i = start;
  size_t j = start + 1;
  while (j <= end) {
    PatternRelation relation = PatternRelation::None;
    const bool match = compare_patterns(specs[i].name, specs[j].name, 8, relation) &&
                       compare_patterns(specs[i].ext, specs[j].ext, 4, relation);
    size_t remove = SIZE_MAX;
    if (match) {
      if (relation == PatternRelation::FirstCoversSecond) {
        remove = j;
      } else if (relation == PatternRelation::SecondCoversFirst) {
        remove = i;
      } else if (specs[i].path.size() == specs[j].path.size()) {
        // Neither pattern covers the other here; with paths of equal length the later one goes.
        remove = j;
      }
    }
    if (remove == SIZE_MAX) {
      ++i;
      ++j;
      continue;
    }
    // Both indices stay: the specs behind the gap move down, so i and j again name neighbours.
    specs.erase(specs.begin() + static_cast<std::ptrdiff_t>(remove));
    --end;
  }
  return end;
}

}  // namespace

void run_listing(Lister& lister) {
  std::vector<FileSpec>& specs = lister.spec_table;
  if (specs.empty()) {
    FileSpec spec;
    spec.path = "????????.???";
    // Kept for the message, because normalising works on the path in place.
    const std::string message = spec.path;
    if (!normalize_spec(spec.path)) {
      write_plain(lister, shown_name(lister, message) + "\n");
      exit_lister(lister, 1);
    }
    split_spec(spec);
    specs.push_back(std::move(spec));
  }
  for (FileSpec& spec : specs) expand_stars(spec);
  if (lister.opt2(settings::OPT2_COLOR)) prepare_ext_colors(lister.settings);
  order_by_path(specs, 0, specs.size());

  size_t start = 0;
  while (start < specs.size()) {
    size_t end = start;
    while (end + 1 < specs.size() && specs[end + 1].dir_path == specs[start].dir_path) ++end;
    if (lister.opt(settings::OPT_EXEC_ONLY)) end = add_executable_patterns(specs, start, end);
    read_disk_figures(lister, specs[start].drive.empty() ? 'c' : specs[start].drive[0]);
    // The executable patterns were added at the group's end, so it is sorted again before
    // neighbours are compared.
    order_by_path(specs, start, end + 1);
    end = drop_redundant(specs, start, end);
    if (lister.opt(settings::OPT_TREE)) {
      draw_tree(lister, start, end);
    } else {
      collect_files(lister, start, end);
    }
    start = end + 1;
  }
}

}  // namespace tarn
