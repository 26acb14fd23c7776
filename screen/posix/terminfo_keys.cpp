#include "screen/terminfo_keys.h"

// curses.h calls its opaque type "struct screen", the name of our namespace;
// the tag is renamed for this file. term.h defines a macro for every
// capability name, so nothing else is included after it.
#define screen curses_screen
#include <curses.h>
#include <term.h>
#undef screen

namespace screen {

std::vector<TerminfoKey> terminfo_keys(int fd) {
  static const struct {
    const char* cap;
    uint16_t code;
  } kCaps[] = {
      {"kf1", 0x3B00},   {"kf2", 0x3C00},   {"kf3", 0x3D00},   {"kf4", 0x3E00},   {"kf5", 0x3F00},
      {"kf6", 0x4000},   {"kf7", 0x4100},   {"kf8", 0x4200},   {"kf9", 0x4300},   {"kf10", 0x4400},
      {"kf11", 0x8500},  {"kf12", 0x8600},  {"kcuu1", 0x4800}, {"kcud1", 0x5000}, {"kcub1", 0x4B00},
      {"kcuf1", 0x4D00}, {"khome", 0x4700}, {"kend", 0x4F00},  {"kpp", 0x4900},   {"knp", 0x5100},
      {"kich1", 0x5200}, {"kdch1", 0x5300}, {"kcbt", 0x0F00},
  };
  std::vector<TerminfoKey> found;
  int err = 0;
  // setupterm only reads the entry; the screen is never initialised.
  if (setupterm(nullptr, fd, &err) != OK) return found;
  for (const auto& c : kCaps) {
    const char* s = tigetstr(c.cap);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1) || s[0] != '\x1b') continue;
    found.push_back(TerminfoKey{s, c.code});
  }
  del_curterm(cur_term);
  return found;
}

bool terminal_addresses_cursor(int fd) {
  int err = 0;
  if (setupterm(nullptr, fd, &err) != OK) return false;
  const char* cup = tigetstr("cup");
  const bool addresses = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != 0;
  del_curterm(cur_term);
  return addresses;
}

}  // namespace screen
