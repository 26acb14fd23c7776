/*
 * Both functions depend only on their arguments and do the number work behind the totals and disk
 * figures of a listing.
 */
#include "tarn/figures.h"

namespace tarn {

std::string group_digits(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // The digits still to come decide: in 1000, i = 1 leaves three, so the comma goes before the
    // first 0.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

uint64_t cluster_round(uint64_t size, uint64_t cluster_size) {
  if (cluster_size == 0) return size;
  // Dividing first avoids the overflow that rounding up by addition could cause near the top of
  // the range; 4097 bytes in 4096-byte clusters give 8192.
  uint64_t clusters = size / cluster_size;
  if (size % cluster_size != 0) ++clusters;
  return clusters * cluster_size;
}

}  // namespace tarn
