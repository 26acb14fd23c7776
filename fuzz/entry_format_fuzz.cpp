// The lister's entry formats and its line composer with arbitrary names:
// any length, control characters, invalid UTF-8, damaged dates.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "screen/pc.h"
#include "screen/testing.h"
#include "settings/defaults.h"
#include "tarn/compose.h"
#include "tarn/entry_format.h"
#include "tarn/file_spec.h"
#include "tarn/lister.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  tarn::FileEntry entry;
  entry.attrib = input.byte();
  entry.time = input.word();
  entry.date = input.word();
  entry.size = uint64_t{input.word()} << (input.byte() % 48);
  entry.is_file = input.byte() & 1;
  const int skip = static_cast<int8_t>(input.byte());
  const uint8_t colour = input.byte();
  entry.full_name = input.text();
  entry.name = tarn::cut_chars(input.text(), 8);
  entry.ext = input.text();
  const std::string free_text = input.rest();

  for (int columns : {1, 2, 4, 6}) {
    const tarn::EntryCell cell = tarn::format_entry(entry, columns);
    std::string joined;
    cell.append_joined(joined);
    FUZZ_CHECK(joined == cell.joined());
  }
  const size_t width = tarn::text_width(free_text);
  FUZZ_CHECK(width <= free_text.size());
  for (size_t want : {size_t{0}, size_t{5}, size_t{13}, width + 3}) {
    FUZZ_CHECK(tarn::text_width(tarn::pad_right(free_text, want)) >= std::min(want, width));
    FUZZ_CHECK(tarn::text_width(tarn::pad_left(free_text, want)) >= std::min(want, width));
  }
  // Cut by characters (a byte that starts one, with the continuation bytes
  // after it): a prefix holding at most 8 starts.
  const std::string cut = tarn::cut_chars(free_text, 8);
  FUZZ_CHECK(free_text.compare(0, cut.size(), cut) == 0);
  FUZZ_CHECK(std::count_if(cut.begin(), cut.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
             }) <= 8);

  // The composer: a row of parts on an 80x25 screen without a terminal.
  screen::reset_for_tests(screen::Adapter::VgaColor);
  tarn::Lister lister = tarn::make_lister(settings::default_settings());
  lister.options &= static_cast<uint16_t>(~settings::OPT_PAUSE);
  lister.display.columns = 4;
  screen::set_cursor(24, 0);
  tarn::compose_line(lister, "", 0, tarn::COMPOSE_START);
  tarn::compose_line(lister, "", skip, tarn::COMPOSE_SKIP);
  tarn::compose_line(lister, entry.full_name, colour, tarn::COMPOSE_PUT);
  tarn::compose_line(lister, free_text, colour, tarn::COMPOSE_END);
  return 0;
}
