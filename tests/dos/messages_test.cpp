// The system error report: the message, ": ", the host's text for the error,
// or "Unknown error" when none was recorded.
#include "dos/messages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(SystemErrorReport, MessageColonAndTheHostsText) {
  const struct {
    int error_number;
    const char* text;
  } cases[] = {
      {ENOENT, "No such file or directory"},
      {EACCES, "Permission denied"},
      {EFBIG, "File too large"},
      {0, "Unknown error"},  // a read that merely came up short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dos::system_error_text(c.error_number), c.text);
    testing::internal::CaptureStderr();
    dos::report_system_error("Failure reading TARN.EXE\n", c.error_number);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Failure reading TARN.EXE\n: ") + c.text + "\n");
  }
}

}  // namespace
