// The two builds a program of the suite runs in on one fixture: the Linux
// program with the fixture mapped by DOSDRIVES as C:, and the Windows program
// under wine with the fixture as a drive of the wine prefix, each without a
// terminal or in an 80x25 pseudo-terminal. The expected text is the same but
// for the drive's letter; a case that the host makes differ says so by name
// where it runs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/lister_files.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/process.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"
#include "tests/harness/wine_run.h"

namespace hosts {

enum class Host { kLinux, kWine };

inline std::string host_name(const testing::TestParamInfo<Host>& info) {
  return info.param == Host::kLinux ? "Linux" : "Wine";
}

// A program of the suite on one host over one fixture drive.
class HostedProgram {
 public:
  // `user`: kOrdinary for a program that changes or delete files, which
  // then runs as the ordinary user 65534 when the tests run as root (over
  // a fixture that user owns).
  HostedProgram(Host host, const std::string& name, const harness::TempDrive& drive,
                harness::WineUser user = harness::WineUser::kSelf)
      : host_(host), name_(name), drive_(drive), user_(user) {
    if (host_ == Host::kLinux) {
      program_ = harness::built_program(name);
      letter_ = 'c';
      return;
    }
    program_ = harness::windows_program(name);
    if (program_.empty()) return;
    wine_drive_ = std::make_unique<harness::WineDrive>(drive.path(), user);
    letter_ = wine_drive_->letter();
  }

  Host host() const { return host_; }
  bool on_wine() const { return host_ == Host::kWine; }

  // Why this host cannot run here; empty when it can.
  std::string unavailable() const {
    if (program_.empty()) {
      return on_wine() ? "no Windows build: scripts/test.sh builds it and sets "
                         "TARN_WINDOWS_BUILD_DIR"
                       : name_ + " not found under TARN_BUILD_DIR";
    }
    if (letter_ == 0) return "no free drive letter in the wine prefix";
    return "";
  }

  // The fixture drive's letter (lower case, as the lister shows it) and root.
  char letter() const { return letter_; }
  std::string root() const { return std::string(1, letter_) + ":\\"; }

  // A run of the program in the drive's root (or in the fixture folder
  // `relative_cwd`), with no terminal. On Linux DOSDRIVES maps the drive as
  // C: unless `env` gives its own; under wine the drive is the prefix's.
  harness::PlainOptions options(std::vector<std::string> args, harness::EnvChanges env = {},
                                const std::string& relative_cwd = "") const {
    const std::string cwd = relative_cwd.empty() ? drive_.path() : drive_.host_path(relative_cwd);
    harness::PlainOptions options;
    if (on_wine()) {
      options = harness::wine_options(program_, std::move(args), cwd, user_);
    } else {
      options.program = program_;
      options.args = std::move(args);
      options.cwd = cwd;
      env.try_emplace("DOSDRIVES", drive_.dosdrives('C'));
    }
    for (auto& [name, value] : env) options.env[name] = value;
    options.env.try_emplace("TARN", std::nullopt);
    return options;
  }

  // A session of the program in a pseudo-terminal (`base` gives its size,
  // streams and environment), in the drive's root or `relative_cwd`. On
  // Linux DOSDRIVES maps the drive as C: unless `base` gives its own.
  harness::PtyOptions pty_options(std::vector<std::string> args, harness::PtyOptions base = {},
                                  const std::string& relative_cwd = "") const {
    base.cwd = relative_cwd.empty() ? drive_.path() : drive_.host_path(relative_cwd);
    if (on_wine()) {
      harness::PlainOptions wine =
          harness::wine_options(program_, std::move(args), base.cwd, user_);
      base.program = wine.program;
      base.args = std::move(wine.args);
      for (auto& [name, value] : wine.env) base.env[name] = value;
    } else {
      lister_files::Command command = user_ == harness::WineUser::kOrdinary
                                          ? lister_files::as_file_user(program_, std::move(args))
                                          : lister_files::Command{program_, std::move(args)};
      base.program = std::move(command.program);
      base.args = std::move(command.args);
      base.env.try_emplace("DOSDRIVES", drive_.dosdrives('C'));
    }
    base.env.try_emplace("TARN", std::nullopt);
    return base;
  }

  // DOSDRIVES that gives the fixture drive the volume label `label`: on
  // Linux the fixture as C:, on Windows the prefix's own letter mapped to
  // itself with the label (a drive of wine's prefix carries none).
  std::string dosdrives(const std::string& label) const {
    if (!on_wine()) return drive_.dosdrives('C', label);
    return std::string(1, drive_letter()) + "=" + drive_letter() + ":\\|" + label;
  }

  // DOSDRIVES that maps the fixture drive as `letter`: on Windows the
  // letter is mapped to the prefix's drive for the fixture.
  std::string drive_as(char letter) const {
    if (!on_wine()) return drive_.dosdrives(letter);
    return std::string(1, letter) + "=" + drive_letter() + ":\\";
  }

  // That session started; null after a test failure that says why.
  std::unique_ptr<harness::PtySession> start(std::vector<std::string> args,
                                             harness::PtyOptions base = {},
                                             const std::string& relative_cwd = "") const {
    return e2e::start_session(pty_options(std::move(args), std::move(base), relative_cwd));
  }

  // Waits until keys typed now reach the program as keys. Under wine the
  // console takes its terminal out of echo and line mode a moment after the
  // program first waits for a key, not when the program sets the console's
  // modes: bytes typed before are echoed by the terminal itself. False when
  // that does not happen in time.
  bool wait_for_keys(harness::PtySession& session) const {
    if (!on_wine()) return true;
    return session.wait_until([&] { return !session.echoes(); }, start_time());
  }

  // How long a program's first screen may take: wine's first start in a
  // prefix takes seconds on a busy machine.
  harness::Millis start_time() const {
    return on_wine() ? harness::Millis(60000) : harness::Millis(5000);
  }

 private:
  // The fixture's letter in the wine prefix, upper case as DOSDRIVES has it.
  char drive_letter() const { return static_cast<char>(letter_ - 'a' + 'A'); }

  Host host_;
  std::string name_;
  const harness::TempDrive& drive_;
  harness::WineUser user_;
  std::string program_;
  char letter_ = 0;
  std::unique_ptr<harness::WineDrive> wine_drive_;
};

// The cells where the Windows build's screen under wine differs from the
// Linux build's, described (the first few); empty when they show the same.
// Wine draws light grey and black, the console's usual colours, as the
// terminal's defaults, and a colour never shows on a blank cell.
inline std::string different_cells(const harness::PtySession& on_linux,
                                   const harness::PtySession& on_wine) {
  std::string out;
  int shown = 0;
  for (int row = 0; row < on_linux.screen().rows(); ++row) {
    for (int col = 0; col < on_linux.screen().cols(); ++col) {
      const harness::ScreenCell a = on_linux.cell(row, col);
      harness::ScreenCell b = on_wine.cell(row, col);
      if (b.fg == harness::kDefaultColor) b.fg = 7;
      if (b.bg == harness::kDefaultColor) b.bg = 0;
      const bool blank = a.text == " " && b.text == " ";
      const int a_fg = a.fg == harness::kDefaultColor ? 7 : a.fg;
      const int a_bg = a.bg == harness::kDefaultColor ? 0 : a.bg;
      if (a.text == b.text && a_bg == b.bg && (blank || a_fg == b.fg) && a.blink == b.blink) {
        continue;
      }
      if (++shown > 5) return out + "...\n";
      out += "row " + std::to_string(row) + " col " + std::to_string(col) + ": Linux " +
             a.describe() + ", wine " + on_wine.cell(row, col).describe() + "\n";
    }
  }
  return out;
}

}  // namespace hosts

// Every test of a suite runs on both hosts.
#define ON_BOTH_HOSTS(Suite)                                                                       \
  INSTANTIATE_TEST_SUITE_P(Hosts, Suite, testing::Values(hosts::Host::kLinux, hosts::Host::kWine), \
                           hosts::host_name)
