// What the files of the PC layer share among themselves, and nothing else
// does: the layer's state, the terminal's input and its resizes.
#pragma once

#include <optional>
#include <vector>

#include "screen/key_decoder.h"
#include "screen/layer_state.h"
#include "screen/terminal.h"

namespace screen {

PcState& pc();

// Reads what the terminal has sent (waiting up to `timeout_ms`) and decodes
// it into keys, a Ctrl-Break or a cursor report.
void poll_terminal(int timeout_ms);

// Takes a resize or a resume (after Ctrl-Z) signalled since the last look:
// the terminal's size is read again and the picture follows it.
void handle_resize();

// Asks the terminal where its cursor is and waits a short while for the
// answer (DOSTERMWAIT scales the wait); nullopt without one.
std::optional<CursorPosition> ask_cursor_position();

// Renders what changed in the video buffer into the bytes for the terminal.
void render_changes();
// Sends what the terminal takes of the rendered bytes; with `wait`, all of them.
void send_frame_bytes(bool wait);

// Takes decoded events into the state: keys queued, a Ctrl-Break noted, a
// cursor report kept for the one who asked.
void take_events(std::vector<KeyEvent>& events);

// Raw key mode while a key is awaited, for the inline presentation (the full
// screen is raw all the time).
class KeyWaitMode {
 public:
  KeyWaitMode() {
    PcState& s = pc();
    if (s.fd >= 0 && !s.raw) active_ = s.raw = set_raw_mode(s.fd);
  }
  ~KeyWaitMode() {
    PcState& s = pc();
    if (!active_) return;
    s.raw = false;
    if (s.fd >= 0) set_cooked_mode(s.fd);
  }
  KeyWaitMode(const KeyWaitMode&) = delete;
  KeyWaitMode& operator=(const KeyWaitMode&) = delete;

 private:
  bool active_ = false;
};

}  // namespace screen
