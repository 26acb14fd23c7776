// The Windows build's screen in a console: under wine a program has a console
// only inside a pseudo-terminal, where wine draws the console's cells, so the
// terminal model shows what the console holds. Runs where the Windows build
// is (TARN_WINDOWS_BUILD_DIR) and is skipped, with the reason, elsewhere.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/paged_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"
#include "tests/harness/wine_run.h"

namespace {

using harness::Key;
using harness::Millis;

// Wine's first start in a prefix takes seconds on a busy machine.
constexpr Millis kWineStart{60000};

// The demo's Windows build; empty with the reason in `why` when there is none.
std::string windows_demo(std::string* why) {
  if (harness::windows_build_dir().empty()) {
    *why = "no Windows build: scripts/test.sh builds it and sets TARN_WINDOWS_BUILD_DIR";
    return "";
  }
  // The tests' own programs are built in their folder of the build.
  const std::string exe = harness::windows_build_dir() + "/tests/programs/consoledemo.exe";
  std::error_code ec;
  if (std::filesystem::is_regular_file(exe, ec)) return exe;
  *why = "consoledemo.exe not found under TARN_WINDOWS_BUILD_DIR";
  return "";
}

// Options that run `exe` under wine in an 80x25 pseudo-terminal, with every
// stream the console, in `cwd`.
harness::PtyOptions wine_pty(const std::string& exe, std::vector<std::string> args,
                             const std::string& cwd = "") {
  const harness::PlainOptions wine = harness::wine_options(exe, std::move(args), cwd);
  harness::PtyOptions options;
  options.program = wine.program;
  options.args = wine.args;
  options.env = wine.env;
  options.cwd = cwd;
  return options;
}

// The demo under wine in an 80x25 pseudo-terminal, with every stream the
// console.
std::unique_ptr<harness::PtySession> start_windows_demo(const std::string& exe,
                                                        std::vector<std::string> args) {
  return e2e::start_session(wine_pty(exe, std::move(args)));
}

// The demo reading keys, its terminal raw so that keys typed now reach it as
// keys; null after a failure that says why. Wine's console takes its terminal
// out of echo and line mode a moment after the program first waits for a
// key, not when the console's own modes change: bytes typed before that are
// echoed by the terminal itself.
std::unique_ptr<harness::PtySession> demo_waiting_for_keys(const std::string& exe) {
  auto s = start_windows_demo(exe, {"keys"});
  if (!s) return s;
  if (!s->wait_for_text("Keys:", kWineStart)) {
    ADD_FAILURE() << s->dump();
    return nullptr;
  }
  if (!s->wait_until([&] { return !s->echoes(); })) {
    ADD_FAILURE() << "the terminal stays in echo mode: " << s->modes_now();
    return nullptr;
  }
  return s;
}

TEST(WindowsConsole, ColoursAndCharactersLandInTheirCells) {
  std::string why;
  const std::string exe = windows_demo(&why);
  if (exe.empty()) GTEST_SKIP() << why;
  auto s = start_windows_demo(exe, {"colors"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wait_for_text("READY", kWineStart)) << s->dump();
  ASSERT_TRUE(s->settle());

  // A PC attribute is the console's attribute; the blink bit is the
  // console's bright background. Wine draws light grey on black as the
  // terminal's default colours. (It also keeps the last background when
  // only the background goes back to black, so the cells after 'F' are
  // checked by their characters alone, in the row's text.)
  struct Case {
    int row, col;
    const char* expected;
  } cases[] = {
      {0, 0, "'A' fg=4 bg=default"},                               // 0x01 blue
      {0, 1, "'B' fg=3 bg=default"},                               // 0x06 brown
      {0, 2, "'C' fg=11 bg=default"},                              // 0x0E yellow
      {0, 3, "'D' fg=15 bg=4"},                                    // 0x1F bright white on blue
      {0, 4, "'E' fg=9 bg=8"},                                     // 0x8C: bright red on dark grey
      {0, 5, "'F' fg=default bg=1"},                               // 0x47 grey on red
      {0, 8, "'G' fg=5 bg=6"},                                     // 0x35 magenta on cyan
      {0, 9, "'H' fg=0 bg=7"},                                     // 0x70
      {1, 0, "'X' fg=10 bg=2"},                                    // poked through the raw bytes
      {4, 10, "'l' fg=11 bg=4"},                                   // a console window
      {4, 40, "'A' fg=15 bg=2"},      {11, 40, "'┌' fg=11 bg=4"},  // a kit frame
      {16, 0, "'K' fg=15 bg=1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s->cell(c.row, c.col).describe(), c.expected) << "cell " << c.row << "," << c.col;
  }
  // The console window scrolled inside itself, the narrow one wrapped: the
  // moves, line feeds and scroll region all reached the cells.
  const std::string left(10, ' ');
  EXPECT_EQ(s->row(0), "ABCDEF☺│GH");
  EXPECT_EQ(s->row(3), "");
  EXPECT_EQ(s->row(4), left + "line 2" + std::string(24, ' ') + "ABCDEFGHIJ");
  EXPECT_EQ(s->row(5), left + "line 3" + std::string(24, ' ') + "KLMN");
  EXPECT_EQ(s->row(7), left + "line 5");
  EXPECT_EQ(s->row(9), "BlinkHigh   42   3.142");
  EXPECT_EQ(s->row(17), "░▒▓█ äö");
  EXPECT_EQ(s->row(19), "READY");

  ASSERT_TRUE(s->send("x"));
  EXPECT_EQ(s->wait_exit(kWineStart).describe(), "exit 0");
  EXPECT_EQ(s->row(16), "Kit text") << "the last picture stays";
}

TEST(WindowsConsole, KeysArriveAsPcCodes) {
  std::string why;
  const std::string exe = windows_demo(&why);
  if (exe.empty()) GTEST_SKIP() << why;
  auto s = demo_waiting_for_keys(exe);
  ASSERT_TRUE(s);
  // Each key is awaited: the console reads the terminal's bytes into key
  // records with its own timing.
  std::string shown;
  struct Case {
    const char* bytes;
    const char* codes;
  } cases[] = {
      {"\x1bOP", "0 59"},  {"\x1b[21~", "0 68"}, {"\x1b[A", "0 72"},  {"\x1b[D", "0 75"},
      {"\x1b[5~", "0 73"}, {"\x1b[6~", "0 81"},  {"\x1b[3~", "0 83"}, {"\x1b[H", "0 71"},
      {"\r", "13"},        {"\x7f", "8"},        {"a", "97"},         {"\x1bx", "0 45"},
      {"\x1b", "27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    ASSERT_TRUE(s->send(c.bytes));
    shown += std::string(shown.empty() ? "" : " ") + c.codes;
    ASSERT_TRUE(s->wait_until([&] { return s->row(1).starts_with(shown); }, Millis(10000)))
        << s->dump();
  }
  ASSERT_TRUE(s->send("q"));
  EXPECT_EQ(s->wait_exit(kWineStart).describe(), "exit 0");
  EXPECT_EQ(s->row(1), shown + " 113");
}

TEST(WindowsConsole, CtrlCEndsTheRunThroughTheControlHandler) {
  std::string why;
  const std::string exe = windows_demo(&why);
  if (exe.empty()) GTEST_SKIP() << why;
  // At a key wait the console has its terminal raw and makes the Ctrl-C
  // byte a control event; a program that never reads keys leaves wine's
  // terminal in line mode, where Ctrl-C reaches wine as SIGINT, which it
  // hands on as the same event. Either way the end is a Ctrl-Break's on
  // POSIX: status 255, the console's look put back.
  struct Case {
    const char* name;
    const char* mode;
    const char* ready_text;
    bool raw;
  } cases[] = {
      {"at a key wait", "keys", "Keys:", true},
      {"while drawing", "break", "Counting:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = start_windows_demo(exe, {c.mode});
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_until(
        [&] { return s->terminal_output().find(c.ready_text) != std::string::npos; }, kWineStart))
        << s->dump();
    if (c.raw) {
      ASSERT_TRUE(s->wait_until([&] { return !s->echoes(); })) << s->modes_now();
    }
    ASSERT_TRUE(s->send("\x03"));
    EXPECT_EQ(s->wait_exit(kWineStart).describe(), "exit 255") << s->dump();
    EXPECT_TRUE(s->screen().cursor_visible());
    EXPECT_EQ(s->modes_now(), s->modes_at_start());
  }
}

TEST(WindowsConsole, TheConsoleClosingEndsTheProgram) {
  std::string why;
  const std::string exe = windows_demo(&why);
  if (exe.empty()) GTEST_SKIP() << why;
  auto s = demo_waiting_for_keys(exe);
  ASSERT_TRUE(s);
  // Closing the window: wine's console loses its terminal and the program,
  // waiting for a key, must end rather than hang or spin.
  s->hang_up();
  EXPECT_NE(s->wait_exit(kWineStart).how, harness::ExitStatus::How::TimedOut) << s->dump();
}

TEST(WindowsConsole, TheListerListsInlineBelowTheShellsCursor) {
  const std::string exe = harness::windows_program("tarn");
  if (exe.empty()) GTEST_SKIP() << "no Windows build of tarn under TARN_WINDOWS_BUILD_DIR";
  harness::TempDrive drive;
  ASSERT_TRUE(drive.write_file("HELLO.TXT", "hello\n"));
  harness::WineDrive letter(drive.path());
  if (letter.letter() == 0) GTEST_SKIP() << "no free drive letter in the wine prefix";
  harness::PtyOptions options = wine_pty(exe, {}, drive.path());
  options.env["TARN"] = std::nullopt;
  auto s = e2e::start_session(options);
  ASSERT_TRUE(s);
  // The inline listing asks where the cursor is (the console answers at
  // once), draws its rows there and ends on its own.
  EXPECT_EQ(s->wait_exit(kWineStart).describe(), "exit 0") << s->dump();
  int name_row = -1;
  int totals_row = -1;
  for (int r = 0; r < s->screen().rows(); ++r) {
    if (s->row(r).starts_with("hello   .txt")) name_row = r;
    if (s->row(r).find("files totalling") != std::string::npos) totals_row = r;
  }
  EXPECT_GE(name_row, 0) << s->dump();
  EXPECT_GT(totals_row, name_row) << s->dump();
  EXPECT_GT(s->cursor().row, totals_row) << "the shell goes on below the listing";
}

// A Windows path of wine's for a host path (wine's Z: is the host's root).
std::string wine_path(const std::string& host_path) {
  std::string path = "Z:" + host_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

TEST(WindowsConsole, AtTheListersPauseEscOrCtrlCEndsItWithTheConsolesModesBack) {
  const std::string tarn = harness::windows_program("tarn");
  const std::string shell = harness::windows_build_dir() + "/tests/programs/console_shell.exe";
  std::error_code ec;
  if (tarn.empty() || !std::filesystem::is_regular_file(shell, ec)) {
    GTEST_SKIP() << "no Windows build of tarn and console_shell under TARN_WINDOWS_BUILD_DIR";
  }
  harness::TempDrive drive;
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(drive.write_file("f" + std::to_string(i) + ".txt", ""));
  harness::WineDrive letter(drive.path());
  if (letter.letter() == 0) GTEST_SKIP() << "no free drive letter in the wine prefix";
  // The lister runs in the console as a shell would run it; the shell then
  // reads the console's modes again, as the next program would find them.
  struct Case {
    const char* key;
    const char* status;
  } cases[] = {{"\x1b", "status=0 "}, {"\x03", "status=255 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    harness::PtyOptions options = wine_pty(shell, {wine_path(tarn), "-1"}, drive.path());
    options.env["TARN"] = std::nullopt;
    auto s = e2e::start_session(options);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Press any key to continue (or ESC to exit)", kWineStart))
        << s->dump();
    ASSERT_TRUE(s->wait_until([&] { return !s->echoes(); })) << s->modes_now();
    ASSERT_TRUE(s->settle());
    ASSERT_TRUE(s->send(c.key));
    EXPECT_EQ(s->wait_exit(kWineStart).describe(), "exit 0") << s->dump();
    const auto report = s->screen().find("status=");
    ASSERT_TRUE(report) << s->dump();
    const std::string line = s->row(report->row);
    EXPECT_TRUE(line.starts_with(c.status)) << line;
    // "input=BEFORE/AFTER output=BEFORE/AFTER": each pair the same.
    for (const char* field : {"input=", "output="}) {
      const size_t at = line.find(field);
      ASSERT_NE(at, std::string::npos) << line;
      const std::string pair = line.substr(at + std::string(field).size(), 9);
      EXPECT_EQ(pair.substr(0, 4), pair.substr(5, 4)) << field << " " << line;
    }
  }
}

TEST(WindowsConsole, FiftyLinesWhereTheConsoleHasTheRowsElseRefused) {
  const std::string exe = harness::windows_program("tarn");
  if (exe.empty()) GTEST_SKIP() << "no Windows build of tarn under TARN_WINDOWS_BUILD_DIR";
  const std::string back = "Press any key to return to 25-line mode...";
  const std::string pause = "Press any key to continue (or ESC to exit)";
  // A console 50 rows tall shows the help in 50 lines, which asks to go back
  // at the end. One 25 rows tall grows where its screen allows; wine's
  // console is the terminal's size, so the mode is refused there as on a
  // terminal without the rows: the help pauses after 24 rows.
  struct Case {
    int rows;
    const std::string& first_stop;
  } cases[] = {{50, back}, {25, pause}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    harness::PtyOptions options = wine_pty(exe, {"-?3"});
    options.rows = c.rows;
    options.env["TARN"] = std::nullopt;
    auto s = e2e::start_session(options);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text(c.first_stop, kWineStart)) << s->dump();
    EXPECT_TRUE(c.rows == 25 || !s->screen().contains(pause)) << s->dump();
    ASSERT_TRUE(s->wait_until([&] { return !s->echoes(); })) << s->modes_now();
    ASSERT_TRUE(s->settle());
    ASSERT_TRUE(s->send("\x1b"));
    EXPECT_EQ(s->wait_exit(kWineStart).describe(), c.rows == 50 ? "exit 0" : "exit 1") << s->dump();
  }
}

TEST(WindowsConsole, AnInlineListingLongerThanTheWindowScrollsEveryRowPast) {
  const std::string exe = harness::windows_program("tarn");
  if (exe.empty()) GTEST_SKIP() << "no Windows build of tarn under TARN_WINDOWS_BUILD_DIR";
  harness::TempDrive drive;
  for (int i = 0; i < 60; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.txt", i);
    ASSERT_TRUE(drive.write_file(name, ""));
  }
  harness::WineDrive letter(drive.path());
  if (letter.letter() == 0) GTEST_SKIP() << "no free drive letter in the wine prefix";
  harness::PtyOptions options = wine_pty(exe, {"-1p"}, drive.path());
  options.env["TARN"] = std::nullopt;
  auto s = e2e::start_session(options);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit(kWineStart).describe(), "exit 0") << s->dump();
  // The rows scroll as the console's own text does, which wine draws as the
  // terminal's scroll: every row reaches the terminal's scrollback once, in
  // order, as on Unix. (A Windows console with a buffer taller than its
  // window keeps them in the buffer above the window; wine's console is the
  // terminal's size and cannot be made taller, so that form is not seen here.)
  std::vector<std::string> names;
  for (const std::string& line : paged_run::lines_seen(*s)) {
    if (line.size() > 4 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1]))) {
      names.push_back(line.substr(0, 4));
    }
  }
  ASSERT_EQ(names.size(), 60u) << s->dump();
  for (int i = 0; i < 60; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "f%03d", i);
    EXPECT_EQ(names[static_cast<size_t>(i)], name);
  }
  EXPECT_TRUE(s->screen().contains("files totalling")) << s->dump();
}

TEST(WindowsConsole, TheCellWritersOwnTestsPassInAConsole) {
  // They need a console, which a program under wine has only in a terminal;
  // elsewhere (the Windows build's own test run) they are skipped.
  const std::string exe = harness::windows_build_dir() + "/tests/screen/screen_tests.exe";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(exe, ec)) {
    GTEST_SKIP() << "screen_tests.exe not found under TARN_WINDOWS_BUILD_DIR";
  }
  harness::PtyOptions options = wine_pty(exe, {"--gtest_filter=ConsoleOutput*"});
  options.stdout_to = harness::Redirect::pipe();
  auto s = e2e::start_session(options);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->wait_exit(kWineStart).describe(), "exit 0") << s->captured_stdout();
  EXPECT_NE(s->captured_stdout().find("[  PASSED  ] 3 tests."), std::string::npos)
      << s->captured_stdout();
  EXPECT_EQ(s->captured_stdout().find("SKIPPED"), std::string::npos) << s->captured_stdout();
}

}  // namespace
