// The key decoder on arbitrary bytes in arbitrary chunks. Bytes fed in pieces
// decode to the same keys as the same bytes fed at once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "screen/key_decoder.h"

namespace {

// A decoder set up as a terminal's key strings would set it up.
screen::KeyDecoder make_decoder(int reports) {
  screen::KeyDecoder decoder;
  decoder.add_sequence("\x1bOP", screen::keys::kF1);
  decoder.add_sequence("\x1b[11~", screen::keys::kF1);
  decoder.add_sequence("\x1b[2~", screen::keys::kIns);
  for (int i = 0; i < reports; ++i) decoder.expect_cursor_report();
  return decoder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const int reports = input.byte() % 3;
  // Chunk lengths come first, one byte each, ended by a zero.
  std::vector<size_t> chunks;
  for (uint8_t n = input.byte(); n != 0 && chunks.size() < 64; n = input.byte()) {
    chunks.push_back(1 + n % 16);
  }
  const std::string bytes = input.rest();

  screen::KeyDecoder whole = make_decoder(reports);
  std::vector<screen::KeyEvent> at_once;
  whole.feed(bytes, at_once);
  whole.timeout(at_once);
  FUZZ_CHECK(!whole.pending());

  screen::KeyDecoder pieces = make_decoder(reports);
  std::vector<screen::KeyEvent> in_pieces;
  size_t pos = 0;
  for (size_t i = 0; pos < bytes.size(); ++i) {
    const size_t n = chunks.empty() ? 1 : chunks[i % chunks.size()];
    pieces.feed(std::string_view(bytes).substr(pos, n), in_pieces);
    pos += n;
  }
  pieces.timeout(in_pieces);
  FUZZ_CHECK(!pieces.pending());
  FUZZ_CHECK(in_pieces == at_once);
  return 0;
}
