// The PC's keyboard on a terminal: what the terminal sends, decoded into PC
// key codes, and the waits for a key.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "screen/layer_state.h"
#include "screen/pc.h"
#include "screen/pc_internal.h"
#include "screen/terminal.h"
#include "screen/testing.h"
#include "screen/timings.h"

namespace screen {
namespace {

// A lone Esc is told from the start of a sequence by this wait.
constexpr auto kEscWait = std::chrono::milliseconds(50);
// A reply to the cursor query may reach us in pieces (a slow link splits
// writes): once it has begun, its rest is awaited this long before the bytes
// count as keys.
constexpr auto kReplyRestWait = std::chrono::milliseconds(1000);

// How long pending bytes wait for the rest of their sequence.
std::chrono::milliseconds pending_wait(const KeyDecoder& decoder) {
  return terminal_wait(decoder.cursor_report_begun() ? kReplyRestWait : kEscWait);
}

}  // namespace

void take_events(std::vector<KeyEvent>& events) {
  PcState& s = pc();
  for (const KeyEvent& e : events) {
    switch (e.kind) {
      case KeyEvent::Kind::Break:
        s.break_pending = true;
        break;
      case KeyEvent::Kind::CursorReport:
        s.cursor_report = CursorPosition{e.row, e.col};
        break;
      case KeyEvent::Kind::Key:
        s.keys.push_back(e.code);
        break;
    }
  }
  events.clear();
}

// Reads what the terminal has sent (waiting up to `timeout_ms`) and decodes it.
void poll_terminal(int timeout_ms) {
  PcState& s = pc();
  if (take_interrupt_flag()) s.break_pending = true;
  if (s.fd < 0) return;
  std::string bytes;
  bool alive = true;
  if (s.raw) {
    alive = read_available(s.fd, bytes, timeout_ms);
  } else {
    // Inline presentation: raw only while the keyboard is read.
    RawModeGuard guard(s.fd);
    alive = read_available(s.fd, bytes, timeout_ms);
  }
  s.last_poll = Clock::now();
  std::vector<KeyEvent> events;
  bool was_pending = s.decoder.pending();
  s.decoder.feed(bytes, events);
  if (s.decoder.pending()) {
    if (!was_pending) s.pending_since = s.last_poll;
    if (s.last_poll - s.pending_since >= pending_wait(s.decoder)) s.decoder.timeout(events);
  }
  take_events(events);
  if (!alive) s.fd = -1;  // hung up: from now on nothing waits for a key
  if (take_interrupt_flag()) s.break_pending = true;
}

bool key_ready() {
  if (check_break()) return true;  // the run ends: loops that wait for a key stop
  present_soon();
  PcState& s = pc();
  if (!s.keys.empty() || s.decoder.pending()) return true;
  // Only asks whether the terminal has input: a key that is never read stays
  // in the terminal's queue for whatever reads the keyboard next, even after
  // this program has ended.
  return s.fd >= 0 && input_waiting(s.fd);
}

uint16_t read_key() {
  if (check_break()) return keys::kEnter;
  present();
  PcState& s = pc();
  KeyWaitMode raw;
  for (;;) {
    if (!s.keys.empty()) {
      uint16_t key = s.keys.front();
      s.keys.pop_front();
      return key;
    }
    if (s.fd < 0) return 0x1C0D;  // nobody can type: go on as if Enter was pressed
    // A signal that lands just before the wait begins would not interrupt
    // it: wake now and then to see a Ctrl-Break or a resize all the same.
    int timeout_ms = 100;
    if (s.decoder.pending()) {
      auto left = pending_wait(s.decoder) - (Clock::now() - s.pending_since);
      timeout_ms = static_cast<int>(
          std::max<long long>(1, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    poll_terminal(timeout_ms);
    if (s.decoder.pending() && Clock::now() - s.pending_since >= pending_wait(s.decoder)) {
      std::vector<KeyEvent> events;
      s.decoder.timeout(events);
      take_events(events);
    }
    handle_resize();
    if (check_break()) return keys::kEnter;
    if (s.keys.empty()) present();  // a resize may need a redraw
  }
}

void flush_keys() {
  PcState& s = pc();
  if (s.fd >= 0) poll_terminal(0);
  s.keys.clear();
  layer().con.pending_scan = -1;
}

void push_key_for_tests(uint16_t key) {
  pc().keys.push_back(key);
}

}  // namespace screen
