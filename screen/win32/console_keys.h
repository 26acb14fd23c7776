// A console's key records as the bytes a terminal sends for the same keys, so
// that the shared key decoder turns both into the same PC key codes.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace screen {

// The bytes of one key record: a character as UTF-8 (Alt adds an Esc before
// it), a cursor, editing or function key as its xterm sequence, nothing for
// a release or a key alone like Shift. A repeated key comes as often as it
// repeats.
std::string console_key_bytes(const KEY_EVENT_RECORD& key);

}  // namespace screen
