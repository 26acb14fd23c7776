// Starting the console demo program for the screen layer's end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/pty_session.h"

namespace foundation {

inline std::string demo_path() {
  return harness::built_program("consoledemo");
}

// The demo in an 80x25 pseudo-terminal; null (with a test failure) when it
// cannot run.
inline std::unique_ptr<harness::PtySession> start_demo(std::vector<std::string> args,
                                                       harness::PtyOptions options = {}) {
  options.program = demo_path();
  options.args = std::move(args);
  if (options.program.empty()) {
    ADD_FAILURE() << "consoledemo not found under TARN_BUILD_DIR";
    return nullptr;
  }
  auto session = e2e::start_session(options);
  EXPECT_TRUE(session);
  return session;
}

// Every cell of the screen, described, for whole-screen comparisons.
inline std::vector<std::string> all_cells(const harness::PtySession& s) {
  std::vector<std::string> cells;
  for (int r = 0; r < s.screen().rows(); ++r) {
    for (int c = 0; c < s.screen().cols(); ++c) cells.push_back(s.cell(r, c).describe());
  }
  return cells;
}

}  // namespace foundation
