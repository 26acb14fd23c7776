// Runs whose output goes to the terminal itself, read back as lines: what
// scrolled into the scrollback, then the screen.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/pty_session.h"

namespace paged_run {

// Every line the terminal has held: its scrollback, then its screen, without
// the empty rows at the bottom.
inline std::vector<std::string> lines_seen(const harness::PtySession& s) {
  std::vector<std::string> lines;
  const harness::ScreenModel& screen = s.screen();
  for (size_t i = 0; i < screen.scrollback().size(); ++i) {
    lines.push_back(screen.scrollback_text(static_cast<int>(i)));
  }
  for (int r = 0; r < screen.rows(); ++r) lines.push_back(s.row(r));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

struct PagedRun {
  harness::ExitStatus status;
  std::vector<std::string> lines;  // as lines_seen gives them
};

// Runs the program in a pty (standard output the terminal), pressing Enter
// at every pause prompt ("Press any key to continue (or ESC to exit)") until
// it ends.
inline PagedRun run_paged(const harness::PtyOptions& options) {
  const std::string prompt = "Press any key to continue (or ESC to exit)";
  PagedRun run;
  auto s = e2e::start_session(options);
  if (!s) return run;
  // Prompts are counted in everything written: the next page's prompt may
  // land on the row of the last one.
  auto prompts = [&] {
    size_t count = 0;
    const std::string& out = s->terminal_output();
    for (size_t at = out.find(prompt); at != std::string::npos; at = out.find(prompt, at + 1)) {
      ++count;
    }
    return count;
  };
  // signal(0) sends nothing; it tells whether the program still runs.
  auto ended = [&] { return !s->signal(0); };
  for (size_t answered = 0;; ++answered) {
    if (!s->wait_until([&] { return ended() || prompts() > answered; })) break;
    if (prompts() <= answered) break;  // ended
    // The key goes once the program waits for it (keys typed before that
    // would be echoed by the terminal).
    s->settle();
    if (!s->send_key(harness::Key::Enter)) break;
  }
  run.status = s->wait_exit();
  run.lines = lines_seen(*s);
  return run;
}

}  // namespace paged_run
