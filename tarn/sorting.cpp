#include "tarn/sorting.h"

#include <string_view>

namespace tarn {
namespace {

// Byte-wise comparison as unsigned characters; a prefix is the smaller text.
// Names and extensions are a few bytes long: a plain loop beats a library call.
int compare_text(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Ascending order of a field key (0-3): negative, zero or positive.
int compare_ascending(const FileEntry& a, const FileEntry& b, int field) {
  switch (field) {
    case kSortExtension:
      if (int c = compare_text(a.ext, b.ext)) return c;
      return compare_text(a.name, b.name);
    case kSortName:
      if (int c = compare_text(a.name, b.name)) return c;
      return compare_text(a.ext, b.ext);
    case kSortSize:
      return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    default:
      if (a.date != b.date) return a.date < b.date ? -1 : 1;
      return a.time < b.time ? -1 : (a.time > b.time ? 1 : 0);
  }
}

// The heap works on slots 1..n as the classic formulation does; slot k is
// table[k - 1].
void sift_down(std::span<FileEntry*> table, size_t k, size_t m, int key) {
  auto slot = [&](size_t i) -> FileEntry*& { return table[i - 1]; };
  FileEntry* x = slot(k);
  size_t i = 2 * k;
  while (i <= m) {
    if (i < m && sorts_before(*slot(i), *slot(i + 1), key)) ++i;
    // An element equal to the larger child keeps moving down.
    if (sorts_before(*slot(i), *x, key)) break;
    slot(i / 2) = slot(i);
    i *= 2;
  }
  slot(i / 2) = x;
}

}  // namespace

bool sorts_before(const FileEntry& a, const FileEntry& b, int key) {
  const int field = key & 3;
  if (key & kSortReverse) return compare_ascending(b, a, field) < 0;
  return compare_ascending(a, b, field) < 0;
}

void sort_files(std::span<FileEntry*> table, int key) {
  const size_t n = table.size();
  if (n < 2) return;
  for (size_t k = n / 2; k >= 1; --k) sift_down(table, k, n, key);
  for (size_t m = n - 1; m >= 1; --m) {
    std::swap(table[0], table[m]);
    sift_down(table, 1, m, key);
  }
}

void put_dirs_first(std::span<FileEntry*> table) {
  for (size_t i = 1; i < table.size(); ++i) {
    FileEntry* t = table[i];
    size_t j = i;
    while (j > 0 && t->is_file < table[j - 1]->is_file) {
      table[j] = table[j - 1];
      --j;
    }
    table[j] = t;
  }
}

}  // namespace tarn
