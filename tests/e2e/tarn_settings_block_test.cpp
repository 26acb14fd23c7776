// The settings block in the built lister: the first occurrence of its marker
// is the block the lister runs with, so a copy edited there runs with the
// edited settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/lister_files.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

// Offsets from the marker's first byte.
constexpr size_t kLogoColor = 6;
constexpr size_t kListOptions = 376;
constexpr size_t kListOptions2 = 378;

class TarnSettingsBlock : public testing::Test {
 protected:
  void SetUp() override {
    tarn_ = harness::built_program("tarn");
    ASSERT_FALSE(tarn_.empty()) << "tarn not found under TARN_BUILD_DIR";
    // The whole file in one read, searched with find: the built lister is
    // megabytes, too many to read or search a character at a time.
    image_ = lister_files::read_bytes(tarn_);
    at_ = image_.find("xyzzy");
    ASSERT_NE(at_, std::string::npos);
    ASSERT_LE(at_ + 380, image_.size());
  }
  // A copy of tarn with one byte of its block changed.
  std::string patched_copy(const std::string& name, size_t offset, char value) {
    std::string copy = image_;
    copy[at_ + offset] = value;
    const std::string path = drive_.host_path(name);
    EXPECT_TRUE(lister_files::write_bytes(path, copy, 0755));
    return path;
  }
  std::unique_ptr<harness::PtySession> start(const std::string& program) {
    harness::PtyOptions options;
    options.program = program;
    options.cwd = drive_.path();
    options.env["DOSDRIVES"] = drive_.dosdrives('C');
    auto session = e2e::start_session(options);
    EXPECT_TRUE(session);
    return session;
  }

  std::string tarn_;
  std::string image_;
  size_t at_ = 0;
  harness::TempDrive drive_;
};

TEST_F(TarnSettingsBlock, FirstMarkerHoldsTheDefaults) {
  EXPECT_EQ(image_[at_ + 5], '\0');
  EXPECT_EQ(image_[at_ + kLogoColor], 0x13);
  EXPECT_EQ(image_[at_ + kListOptions], 0x58);
  EXPECT_EQ(image_[at_ + kListOptions + 1], 0x0C);
  EXPECT_EQ(image_[at_ + kListOptions2], 0x10);
  EXPECT_EQ(image_[at_ + kListOptions2 + 1], 0x00);
  EXPECT_EQ(std::string(&image_[at_ + 16 + 1], 4), ".BAT");
}

TEST_F(TarnSettingsBlock, ColourSwitchedOffInTheCopyRunsPlain) {
  auto original = start(tarn_);
  ASSERT_TRUE(original);
  EXPECT_EQ(original->wait_exit().describe(), "exit 0");
  auto found = original->screen().find("TARN.EXE - Version 1.67");
  ASSERT_TRUE(found) << original->dump();
  EXPECT_EQ(found->col, 28);
  EXPECT_EQ(original->cell(found->row, found->col).bg, 4) << "coloured banner";

  auto plain = start(patched_copy("tarn", kListOptions2, 0x00));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->wait_exit().describe(), "exit 0");
  found = plain->screen().find("TARN.EXE - Version 1.67");
  ASSERT_TRUE(found) << plain->dump();
  EXPECT_EQ(found->col, 29) << "the plain banner: 28 blanks and one more";
  EXPECT_EQ(plain->cell(found->row, found->col).bg, harness::kDefaultColor);
}

TEST_F(TarnSettingsBlock, HelpSwitchedOnInTheCopyShowsHelp) {
  // OPT_HELP is bit 6 of the high byte of ListOptions.
  const std::string path =
      patched_copy("tarnhelp", kListOptions + 1, static_cast<char>(0x0C | 0x40));
  harness::PlainOptions options;
  options.program = path;
  options.cwd = drive_.path();
  options.env["DOSDRIVES"] = drive_.dosdrives('C');
  const harness::PlainResult r = run_plain(options);
  EXPECT_EQ(r.status.describe(), "exit 0");
  EXPECT_NE(r.out.find("NOTE: items with a * after the flag are TOGGLES\n"), std::string::npos)
      << r.out;
}

}  // namespace
