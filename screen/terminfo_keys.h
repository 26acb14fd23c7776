// The key strings of the terminal's terminfo entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screen {

struct TerminfoKey {
  std::string bytes;
  uint16_t key = 0;  // PC key code
};

// The function, cursor and editing keys that the entry for $TERM names (only
// strings that start with Esc); empty when there is no entry.
std::vector<TerminfoKey> terminfo_keys(int fd);

// True when the entry for $TERM can move the cursor (it has "cup"); a terminal
// without it (TERM=dumb, no entry, TERM unset) cannot show a screen.
bool terminal_addresses_cursor(int fd);

}  // namespace screen
