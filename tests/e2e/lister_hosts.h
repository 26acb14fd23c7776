// The two builds a plain-output table of the lister runs on one fixture: the
// Linux program with the fixture mapped by DOSDRIVES as C:, and the Windows
// program under wine with the fixture as a drive of the wine prefix. The
// expected text is the same but for the drive's letter; a case that the host
// makes differ says so by name where it runs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/plain_run.h"
#include "tests/harness/process.h"
#include "tests/harness/temp_drive.h"
#include "tests/harness/wine_run.h"

namespace lister_hosts {

enum class Host { kLinux, kWine };

inline std::string host_name(const testing::TestParamInfo<Host>& info) {
  return info.param == Host::kLinux ? "Linux" : "Wine";
}

// The lister on one host over one fixture drive.
class HostedLister {
 public:
  HostedLister(Host host, const harness::TempDrive& drive) : host_(host), drive_(drive) {
    if (host_ == Host::kLinux) {
      program_ = harness::built_program("tarn");
      letter_ = 'c';
      return;
    }
    program_ = harness::windows_program("tarn");
    if (program_.empty()) return;
    wine_drive_ = std::make_unique<harness::WineDrive>(drive.path());
    letter_ = wine_drive_->letter();
  }

  Host host() const { return host_; }
  bool on_wine() const { return host_ == Host::kWine; }

  // Why this host cannot run here; empty when it can.
  std::string unavailable() const {
    if (program_.empty()) {
      return on_wine() ? "no Windows build: scripts/test.sh builds it and sets "
                         "TARN_WINDOWS_BUILD_DIR"
                       : "tarn not found under TARN_BUILD_DIR";
    }
    if (letter_ == 0) return "no free drive letter in the wine prefix";
    return "";
  }

  // The fixture drive's letter (lower case, as the lister shows it) and root.
  char letter() const { return letter_; }
  std::string root() const { return std::string(1, letter_) + ":\\"; }

  // A run of the lister in the drive's root (or in the fixture folder
  // `relative_cwd`), with no terminal. On Linux DOSDRIVES maps the drive as
  // C: unless `env` gives its own; under wine the drive is the prefix's.
  harness::PlainOptions options(std::vector<std::string> args, harness::EnvChanges env = {},
                                const std::string& relative_cwd = "") const {
    const std::string cwd = relative_cwd.empty() ? drive_.path() : drive_.host_path(relative_cwd);
    harness::PlainOptions options;
    if (on_wine()) {
      options = harness::wine_options(program_, std::move(args), cwd);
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

 private:
  Host host_;
  const harness::TempDrive& drive_;
  std::string program_;
  char letter_ = 0;
  std::unique_ptr<harness::WineDrive> wine_drive_;
};

}  // namespace lister_hosts

// Every test of a plain-output table runs on both hosts.
#define LISTER_ON_BOTH_HOSTS(Suite)                                                                \
  INSTANTIATE_TEST_SUITE_P(Hosts, Suite,                                                           \
                           testing::Values(lister_hosts::Host::kLinux, lister_hosts::Host::kWine), \
                           lister_hosts::host_name)
