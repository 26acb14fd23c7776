#include "automata/cyclic_rules.h"

namespace automata {

CyclicGrid::CyclicGrid() {
  cells_.fill(kOutside);
}

void cyclic_advance(const CyclicGrid& current, CyclicGrid& next) {
  using simd::Bytes;
  constexpr int stride = CyclicGrid::kStride;
  static_assert(CyclicGrid::kCols % simd::kByteLanes == 0);
  const Bytes last = simd::splat(CyclicGrid::kStates - 1);
  const Bytes one = simd::splat(1);
  // The border holds kOutside, which no successor equals: an edge cell's
  // missing neighbours never match, with no test for the edge.
  for (int r = 0; r < CyclicGrid::kRows; ++r) {
    const uint8_t* in = current.row(r);
    uint8_t* out = next.row(r);
    for (int c = 0; c < CyclicGrid::kCols; c += simd::kByteLanes) {
      const uint8_t* at = in + c;
      const Bytes s = simd::load(at);
      const Bytes t = (s + one) & ~simd::bytes_of(s == last);
      const auto advances = (simd::load(at - stride) == t) | (simd::load(at + stride) == t) |
                            (simd::load(at - 1) == t) | (simd::load(at + 1) == t);
      simd::store(out + c, simd::select(advances, t, s));
    }
  }
}

TextBuffer text_buffer_for_mode(const screen::BiosState& bios, screen::VideoBuffer& video) {
  // The PC had two text segments and chose by the mode byte; here one buffer
  // stands behind both, so only the segment named differs.
  TextBuffer buffer;
  buffer.segment = bios.video_segment();
  buffer.bytes = video.bytes();
  buffer.stride = video.stride();
  return buffer;
}

}  // namespace automata
