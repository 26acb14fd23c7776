// The keys of a PC keyboard as an xterm-compatible terminal sends them.
#pragma once

#include <string>

namespace harness {

enum class Key {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Escape,
  Enter,
  Backspace,
  Tab,
  CtrlC,
};

// The bytes an xterm in normal cursor-key mode writes for the key.
std::string key_bytes(Key key);

}  // namespace harness
