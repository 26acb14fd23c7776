// The one way the end-to-end tests start a program in a pseudo-terminal:
// start_session for a session described whole (a shell, a program run as
// another user), start_on_drive for a program of the suite by name, in the
// drive's folder, with the drive as C: and no options preset through TARN
// unless the options say otherwise.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/process.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace e2e {

// The session `options` describe, started; null after a test failure that
// says why.
inline std::unique_ptr<harness::PtySession> start_session(const harness::PtyOptions& options) {
  std::string error;
  auto session = harness::PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

// Started, or null after a test failure that says why.
inline std::unique_ptr<harness::PtySession> start_on_drive(const std::string& name,
                                                           std::vector<std::string> args,
                                                           const harness::TempDrive& drive,
                                                           harness::PtyOptions options = {}) {
  options.program = harness::built_program(name);
  EXPECT_FALSE(options.program.empty()) << name << " not found under TARN_BUILD_DIR";
  options.args = std::move(args);
  if (options.cwd.empty()) options.cwd = drive.path();
  options.env.try_emplace("DOSDRIVES", drive.dosdrives('C'));
  options.env.try_emplace("TARN", std::nullopt);
  return start_session(options);
}

// Started and run to its end, which must be status 0.
inline std::unique_ptr<harness::PtySession> run_on_drive(const std::string& name,
                                                         std::vector<std::string> args,
                                                         const harness::TempDrive& drive,
                                                         harness::PtyOptions options = {}) {
  auto session = start_on_drive(name, std::move(args), drive, std::move(options));
  if (session) {
    EXPECT_EQ(session->wait_exit().describe(), "exit 0") << session->dump();
  }
  return session;
}

}  // namespace e2e
