// A Windows console has no terminfo entry: its keys come as key records, not
// as byte sequences, and it can always place the cursor.
#include "screen/terminfo_keys.h"

namespace screen {

std::vector<TerminfoKey> terminfo_keys(int) {
  return {};
}

bool terminal_addresses_cursor(int) {
  return true;
}

}  // namespace screen
