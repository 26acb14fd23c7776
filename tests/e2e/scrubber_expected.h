// The screens the cleanup program's end-to-end tests expect, painted
// independently of the program: text and frames at their positions in PC
// colours, compared with the terminal cell by cell.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/process.h"
#include "tests/harness/pty_session.h"

namespace scrubber_expected {

// PC colours used by the cleanup screens.
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kLightRed = 12, kYellow = 14;

// The terminal's colour index of a PC colour: PC order is BGR, ANSI RGB.
inline int ansi(int pc) {
  static constexpr int kOrder[] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pc & 7] + (pc & 8);
}

// UTF-8 text split into characters.
inline std::vector<std::string> chars_of(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

class Canvas {
 public:
  struct Cell {
    std::string ch = " ";
    int fg = kBlack;
    int bg = kBlack;
  };

  // Text (UTF-8) from (x, y), both from 1.
  void text(int x, int y, const std::string& s, int fg, int bg) {
    for (const std::string& ch : chars_of(s)) put(x++, y, ch, fg, bg);
  }
  void fill(int x1, int y1, int x2, int y2, int bg) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) put(x, y, " ", kBlack, bg);
    }
  }
  // A frame: double lines, or double horizontal and single vertical ones.
  void box(int x1, int y1, int x2, int y2, bool double_lines, int fg, int bg) {
    const char* v = double_lines ? "║" : "│";
    put(x1, y1, double_lines ? "╔" : "╒", fg, bg);
    put(x2, y1, double_lines ? "╗" : "╕", fg, bg);
    put(x1, y2, double_lines ? "╚" : "╘", fg, bg);
    put(x2, y2, double_lines ? "╝" : "╛", fg, bg);
    for (int x = x1 + 1; x < x2; ++x) {
      put(x, y1, "═", fg, bg);
      put(x, y2, "═", fg, bg);
    }
    for (int y = y1 + 1; y < y2; ++y) {
      put(x1, y, v, fg, bg);
      put(x2, y, v, fg, bg);
    }
  }
  const Cell& at(int row, int col) const { return cells_[row][col]; }

 private:
  void put(int x, int y, const std::string& ch, int fg, int bg) {
    if (x >= 1 && x <= 80 && y >= 1 && y <= 25) cells_[y - 1][x - 1] = {ch, fg, bg};
  }
  std::array<std::array<Cell, 80>, 25> cells_{};
};

// Every cell: its character and background; and its foreground where it
// shows a character. Stops at the first few differences. `rows_up`: the
// picture has moved up that many rows (as when a program's end scrolls it to
// leave a fresh line below it), blank rows coming in at the bottom.
// `black_may_be_default`: a black background may read as the terminal's
// default one. Wine draws a console's black background so (it writes the
// cell without a background colour), where Windows shows black.
inline void expect_screen(const harness::PtySession& s, const Canvas& want, int rows_up = 0,
                          bool black_may_be_default = false) {
  int failures = 0;
  for (int row = 0; row < 25 && failures < 5; ++row) {
    for (int col = 0; col < 80 && failures < 5; ++col) {
      const harness::ScreenCell got = s.cell(row, col);
      if (row + rows_up >= 25) {
        // A row that came in below the picture: blank, in the terminal's colours.
        if (got.text != " ") {
          ++failures;
          ADD_FAILURE() << "row " << row + 1 << " col " << col + 1 << ": got " << got.describe()
                        << ", want a blank\n"
                        << s.dump();
        }
        continue;
      }
      const Canvas::Cell& w = want.at(row + rows_up, col);
      const bool same_bg = got.bg == ansi(w.bg) || (black_may_be_default && w.bg == kBlack &&
                                                    got.bg == harness::kDefaultColor);
      const bool same = got.text == w.ch && same_bg && (w.ch == " " || got.fg == ansi(w.fg));
      if (!same) {
        ++failures;
        ADD_FAILURE() << "row " << row + 1 << " col " << col + 1 << ": got " << got.describe()
                      << ", want '" << w.ch << "' fg=" << ansi(w.fg) << " bg=" << ansi(w.bg) << "\n"
                      << s.dump();
      }
    }
  }
}

// The banner in light red on black.
inline void banner(Canvas& c) {
  c.text(27, 2, "SCRUBBER Disk Cleanup 1.0", kLightRed, kBlack);
  c.text(14, 3, "The tarn suite's cleanup tool: deletes backup files,", kLightRed, kBlack);
  c.text(28, 4, "and empty files, in each", kLightRed, kBlack);
  c.text(29, 5, "directory of a drive.", kLightRed, kBlack);
  c.box(12, 1, 67, 6, true, kLightRed, kBlack);
}

// The run screen with both counters; the list window empty.
inline Canvas run_screen(long long files, long long bytes, const std::string& drive,
                         const std::string& status) {
  Canvas c;
  banner(c);
  c.box(20, 22, 60, 24, false, kBlack, kGreen);
  c.fill(21, 23, 59, 23, kGreen);
  c.text(22, 23, status, kBlack, kGreen);
  c.text(68, 10, "Files", kYellow, kBlack);
  c.text(67, 14, "Deleted", kYellow, kBlack);
  c.box(67, 11, 73, 13, false, kYellow, kBlue);
  c.fill(68, 12, 72, 12, kBlue);
  std::string n = std::to_string(files);
  c.text(72 - static_cast<int>(n.size()), 12, n, kYellow, kBlue);
  c.text(66, 20, "Recovered", kYellow, kBlack);
  c.text(68, 16, "Bytes", kYellow, kBlack);
  c.box(64, 17, 76, 19, false, kYellow, kBlue);
  c.fill(65, 18, 75, 18, kBlue);
  n = std::to_string(bytes);
  c.text(75 - static_cast<int>(n.size()), 18, n, kYellow, kBlue);
  c.box(20, 8, 60, 20, false, kBlack, kCyan);
  c.fill(21, 9, 59, 19, kCyan);
  c.box(6, 22, 11, 24, false, kYellow, kBlue);
  c.fill(7, 23, 10, 23, kBlue);
  c.text(8, 23, drive, kYellow, kBlue);
  return c;
}

// A list in its box as the confirmation shows it: centred on row 13 while
// its heading stays below the banner (8 entries), else the heading on row 7
// and the box growing down.
inline void list_box(Canvas& c, int x1, int x2, int heading_x, int entry_x,
                     const std::string& heading, const std::vector<std::string>& shown) {
  const int n = static_cast<int>(shown.size());
  const int g = n <= 8 ? (26 - n) / 2 : 9;
  c.box(x1, g - 1, x2, g + n, false, kLightRed, kBlack);
  c.text(heading_x, g - 2, heading, kLightRed, kBlack);
  for (int k = 0; k < n; ++k) c.text(entry_x, g + k, shown[k], kLightRed, kBlack);
}

inline Canvas confirmation(const std::vector<std::string>& drives,
                           const std::vector<std::string>& exts,
                           const std::vector<std::string>& options) {
  Canvas c;
  banner(c);
  list_box(c, 10, 15, 10, 12, "Drives", drives);
  c.box(19, 11, 60, 16, false, kLightRed, kBlack);
  c.text(35, 10, "Options", kLightRed, kBlack);
  for (int k = 0; k < 4; ++k) c.text(21, 12 + k, options[k], kLightRed, kBlack);
  list_box(c, 64, 70, 65, 66, "Exten", exts);
  c.text(30, 21, "Is this as you wish?", kLightRed, kBlack);
  c.box(28, 20, 51, 22, true, kLightRed, kBlack);
  return c;
}

// The paths a shell command prints, each ended by a NUL (find's -print0).
inline std::vector<std::string> paths_printed(const std::string& command) {
  std::vector<std::string> paths;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return paths;
  }
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find('\0', at);
    paths.push_back(out.substr(at, end - at));
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return paths;
}

// Gives `path` and everything below it to the ordinary user 65534 when the
// tests run as root, so that scrubber, run as that user, may change it.
inline void hand_over(const std::string& path) {
  if (geteuid() != 0) return;
  if (lchown(path.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown " << path;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    if (lchown(entry.path().c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown " << entry;
  }
}

// The command that runs `program` (scrubber unless named). When the tests run
// as root it runs as the ordinary user 65534, so that permissions mean what
// they mean and a faulty walk cannot touch the host. Empty when not built.
inline std::vector<std::string> runner_command(const std::string& program) {
  if (program.empty()) {
    ADD_FAILURE() << "scrubber not found under TARN_BUILD_DIR";
    return {};
  }
  if (geteuid() != 0) return {program};
  return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program};
}

// The command that runs scrubber, `owned` handed over first (see hand_over).
inline std::vector<std::string> scrubber_command(const std::string& owned = "") {
  if (!owned.empty()) hand_over(owned);
  return runner_command(harness::built_program("scrubber"));
}

// Starts scrubber in an 80x25 pseudo-terminal, in `cwd` (the host root when
// empty), with timed pauses skipped unless `env` says otherwise.
inline std::unique_ptr<harness::PtySession> start_scrubber(std::vector<std::string> args,
                                                           harness::EnvChanges env,
                                                           const std::string& owned = "",
                                                           const std::string& cwd = "/") {
  std::vector<std::string> command = scrubber_command(owned);
  if (command.empty()) return nullptr;
  harness::PtyOptions options;
  options.program = command.front();
  options.args.assign(command.begin() + 1, command.end());
  for (std::string& a : args) options.args.push_back(std::move(a));
  options.env = std::move(env);
  if (!options.env.count("DOSDELAY")) options.env["DOSDELAY"] = "0";
  if (!options.env.count("DOSDRIVES")) options.env["DOSDRIVES"] = std::nullopt;
  options.cwd = cwd;
  auto session = e2e::start_session(options);
  EXPECT_TRUE(session);
  return session;
}

}  // namespace scrubber_expected
