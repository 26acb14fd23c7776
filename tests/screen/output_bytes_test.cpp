// Standard output's bytes on every host: what the program writes is what the
// file holds, with no line-end translation, and a failed write is reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen/output.h"

namespace screen {
namespace {

#ifdef _WIN32
// A descriptor in the C library's text mode, the mode that adds a CR before
// each line feed when written through the library.
constexpr int kTextMode = _O_TEXT;
#else
constexpr int kTextMode = 0;
#endif

class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("output_bytes_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override { std::filesystem::remove(path_); }

  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path path_;
};

TEST_F(OutputFile, HoldsExactlyTheBytesWritten) {
  const int fd = ::open(path_.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC | kTextMode, 0600);
  ASSERT_GE(fd, 0);
  const std::string text =
      "\xE2\x94\x82 readme.txt \xE2\x94\x82\n"  // │ frame characters as UTF-8
      "line two\n\n"
      "r\xC3\xA9sum\xC3\xA9\r\n";  // a CR of the text's own stays single
  {
    CheckedOutput out(fd);
    ASSERT_TRUE(out.write(text));
    ASSERT_TRUE(out.write(std::string(40000, 'x') + "\n"));  // past the buffer
    ASSERT_TRUE(out.flush());
    EXPECT_FALSE(out.failed());
  }
  ::close(fd);
  EXPECT_EQ(contents(), text + std::string(40000, 'x') + "\n");
}

TEST_F(OutputFile, AFailedWriteIsReportedAndNotABrokenPipe) {
  { std::ofstream(path_) << "old"; }
  const int fd = ::open(path_.string().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  CheckedOutput out(fd);
  testing::internal::CaptureStderr();
  out.write("x");
  EXPECT_FALSE(out.flush());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(out.failed());
  EXPECT_FALSE(out.broken_pipe());
  EXPECT_EQ(err.rfind("Write error: ", 0), 0u) << err;
  EXPECT_EQ(err.back(), '\n');
  EXPECT_EQ(err.find('\r'), std::string::npos) << "the host's text ends in one line feed";
  ::close(fd);
  EXPECT_EQ(contents(), "old");
}

#ifdef _WIN32
// Windows has no SIGPIPE: a pipe whose reader has gone fails the write, and
// that is the quiet end of a pipeline, not an error to report.
TEST(CheckedOutput, APipeWithoutReaderIsABrokenPipe) {
  int fds[2];
  ASSERT_EQ(_pipe(fds, 4096, _O_BINARY), 0);
  ::close(fds[0]);
  CheckedOutput out(fds[1]);
  testing::internal::CaptureStderr();
  out.write("x");
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(out.broken_pipe());
  ::close(fds[1]);
}
#endif

}  // namespace
}  // namespace screen
