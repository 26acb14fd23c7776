// Ordering of a directory's file table: the heap sort with its eight keys, and
// the stable directories-first pass. Only entry references move.
#pragma once

#include <span>

#include "tarn/file_entry.h"

namespace tarn {

// Sort keys: field 0 extension, 1 name, 2 size, 3 date and time; plus 4 reversed.
enum SortKey : int {
  kSortExtension = 0,
  kSortName = 1,
  kSortSize = 2,
  kSortDate = 3,
  kSortReverse = 4,
};

// True when `a` comes strictly before `b` in the order of `key` (0-7).
bool sorts_before(const FileEntry& a, const FileEntry& b, int key);

// Heap sort of the table in the order of `key`. Not stable: entries that
// compare equal end in an order fixed by the order they were found in.
void sort_files(std::span<FileEntry*> table, int key);

// The same heap sort comparing the entries themselves (sorts_before), for
// tables whose names are too long to pack. sort_files gives exactly its order.
void sort_files_unpacked(std::span<FileEntry*> table, int key);

// Moves directories ahead of the other entries, keeping the order within each.
void put_dirs_first(std::span<FileEntry*> table);

}  // namespace tarn
