// The packed sort keys against the entry comparison: for every key, the
// packed heap sort gives exactly the order of the unpacked one, and that
// order agrees with sorts_before.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tarn/file_entry.h"
#include "tarn/sorting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  std::deque<tarn::FileEntry> entries;
  while (!input.empty() && entries.size() < 64) {
    tarn::FileEntry& e = entries.emplace_back();
    e.attrib = input.byte();
    e.is_file = e.attrib & 1;
    e.time = input.word();
    e.date = input.word();
    e.size = input.byte() & 0x80 ? uint64_t{input.word()} << 40 : input.word();
    e.name = input.text();
    e.ext = input.text();
    e.full_name = e.name + e.ext;
  }
  std::vector<tarn::FileEntry*> found;
  for (tarn::FileEntry& e : entries) found.push_back(&e);

  for (int key = 0; key < 8; ++key) {
    std::vector<tarn::FileEntry*> packed = found;
    std::vector<tarn::FileEntry*> unpacked = found;
    tarn::sort_files(packed, key);
    tarn::sort_files_unpacked(unpacked, key);
    FUZZ_CHECK(packed == unpacked);
    for (size_t i = 1; i < packed.size(); ++i) {
      FUZZ_CHECK(!tarn::sorts_before(*packed[i], *packed[i - 1], key));
    }
    tarn::put_dirs_first(packed);
    bool seen_file = false;
    for (const tarn::FileEntry* e : packed) {
      if (e->is_file) seen_file = true;
      FUZZ_CHECK(!e->is_file ? !seen_file : true);
    }
  }
  return 0;
}
