#include "tarn/sorting.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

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

// A heap sort over slots 1..n (slot k is
// items[k - 1]); `before(a, b)` is true when a comes strictly earlier. Equal
// items end in the order this algorithm gives them.
template <typename Item, typename Before>
void heap_sort(std::span<Item> items, Before before) {
  const auto sift_down = [&](size_t k, size_t m) {
    auto slot = [&](size_t i) -> Item& { return items[i - 1]; };
    Item x = slot(k);
    size_t i = 2 * k;
    while (i <= m) {
      if (i < m && before(slot(i), slot(i + 1))) ++i;
      // An element equal to the larger child keeps moving down.
      if (before(slot(i), x)) break;
      slot(i / 2) = slot(i);
      i *= 2;
    }
    slot(i / 2) = x;
  };
  const size_t n = items.size();
  if (n < 2) return;  // nothing to order; the loop below counts down from n - 1
  for (size_t k = n / 2; k >= 1; --k) sift_down(k, n);
  for (size_t m = n - 1; m >= 1; --m) {
    std::swap(items[0], items[m]);
    sift_down(1, m);
  }
}

// An entry's sort fields packed into two numbers that compare as the fields
// do, kept side by side so that the sort of a large directory stays in the
// cache instead of visiting every entry for every comparison.
struct PackedKey {
  uint64_t high = 0;
  uint64_t low = 0;
  FileEntry* entry = nullptr;
};

// The first `width` bytes of a text as a big-endian number, zero bytes after
// its end: numbers compare as the texts do, a prefix being the smaller (names
// hold no zero bytes). False when the text is longer than `width`.
bool pack_text(std::string_view text, size_t width, uint64_t& out) {
  if (text.size() > width) return false;
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    value = (value << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0U);
  }
  out = value;
  return true;
}

// Packs the fields of `key`; false when a name or an extension is too long
// (letters beyond ASCII take several bytes) to be packed.
bool pack_key(FileEntry* e, int key, PackedKey& packed) {
  packed.entry = e;
  uint64_t name = 0;
  uint64_t ext = 0;
  switch (key & 3) {
    case kSortExtension:
      if (!pack_text(e->ext, 4, ext) || !pack_text(e->name, 8, name)) return false;
      packed.high = (ext << 32) | (name >> 32);
      packed.low = name << 32;
      return true;
    case kSortName:
      if (!pack_text(e->name, 8, name) || !pack_text(e->ext, 4, ext)) return false;
      packed.high = name;
      packed.low = ext;
      return true;
    case kSortSize:
      packed.high = e->size;
      return true;
    default:
      packed.high = (static_cast<uint64_t>(e->date) << 16) | e->time;
      return true;
  }
}

bool packed_before(const PackedKey& a, const PackedKey& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

}  // namespace

bool sorts_before(const FileEntry& a, const FileEntry& b, int key) {
  const int field = key & 3;
  if (key & kSortReverse) return compare_ascending(b, a, field) < 0;
  return compare_ascending(a, b, field) < 0;
}

void sort_files_unpacked(std::span<FileEntry*> table, int key) {
  heap_sort(table,
            [key](const FileEntry* a, const FileEntry* b) { return sorts_before(*a, *b, key); });
}

void sort_files(std::span<FileEntry*> table, int key) {
  if (table.size() < 2) return;
  std::vector<PackedKey> packed(table.size());
  bool all_packed = true;
  for (size_t i = 0; i < table.size() && all_packed; ++i) {
    all_packed = pack_key(table[i], key, packed[i]);
  }
  if (!all_packed) {
    sort_files_unpacked(table, key);
    return;
  }
  // The packed keys order exactly as sorts_before does, so the same heap
  // sort leaves the entries, equal ones included, in the same order.
  if (key & kSortReverse) {
    heap_sort(std::span<PackedKey>(packed),
              [](const PackedKey& a, const PackedKey& b) { return packed_before(b, a); });
  } else {
    heap_sort(std::span<PackedKey>(packed), packed_before);
  }
  for (size_t i = 0; i < table.size(); ++i) table[i] = packed[i].entry;
}

void put_dirs_first(std::span<FileEntry*> table) {
  // A stable partition: linear, where moving each entry past the others
  // would take time in the square of their number.
  std::stable_partition(table.begin(), table.end(),
                        [](const FileEntry* e) { return e->is_file == 0; });
}

}  // namespace tarn
