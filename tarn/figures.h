// Number texts and disk-space arithmetic shared by listings and trees.
#pragma once

#include <cstdint>
#include <string>

namespace tarn {

// Decimal text with a comma before every group of three digits from the right:
// 0 -> "0", 1000 -> "1,000", 4294967295 -> "4,294,967,295". Every 64-bit value.
std::string group_digits(uint64_t value);

// Bytes a file of `size` occupies on a disk of `cluster_size`-byte clusters:
// whole clusters, none for an empty file. A cluster size of 0 counts bytes.
uint64_t cluster_round(uint64_t size, uint64_t cluster_size);

}  // namespace tarn
