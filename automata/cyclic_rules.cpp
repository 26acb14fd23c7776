#include "automata/cyclic_rules.h"

namespace automata {

CyclicGrid::CyclicGrid() {
  cells_.fill(kOutside);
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
