// The setup program's run and save without a terminal: the video facts the
// menus draw with, the start-up line, the end's cleared screen, and the save's
// message and its replacement of the file.
#include "tarnsetup/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen/pc.h"
#include "screen/testing.h"
#include "settings/defaults.h"
#include "tarnsetup/save.h"
#include "tarnsetup/startup.h"

namespace {

// A folder of its own with a small stand-in for the lister: filler, the
// default block, a tail.
class SetupFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "setuptest.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const settings::SettingsBlock block = settings::with_marker(settings::default_settings());
    image_ = std::string(1000, 'h');
    image_.append(reinterpret_cast<const char*>(&block), sizeof block);
    image_ += std::string(500, 't');
    body_ = 1000 + settings::kBodyStart;
    std::ofstream(path(), std::ios::binary) << image_;
    ::chmod(path().c_str(), 0750);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path() const { return dir_ + "/tarn"; }
  std::string read() const {
    std::ifstream in(path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }

  std::string dir_;
  std::string image_;
  std::size_t body_ = 0;
};

TEST_F(SetupFiles, FrameAttributeFollowsTheVideoSegment) {
  const struct {
    screen::Adapter adapter;
    uint16_t segment;
    uint8_t frame_attr;
  } cases[] = {
      {screen::Adapter::VgaColor, 0xB800, 0x01},
      {screen::Adapter::Cga, 0xB800, 0x01},
      {screen::Adapter::Mda, 0xB000, 0x06},
      {screen::Adapter::VgaMono, 0xB000, 0x06},
  };
  for (const auto& c : cases) {
    tarnsetup::Setup setup;
    setup.file_path = path();
    screen::PcConfig config;
    config.adapter = c.adapter;
    testing::internal::CaptureStdout();
    // No terminal: the run quits without handing the copy to an editor.
    const int status = tarnsetup::run_setup(setup, config, [](tarnsetup::Setup&) {
      ADD_FAILURE() << "no editor without a terminal";
      return tarnsetup::QuitChoice::kSave;
    });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Opening and reading TARN.EXE\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(setup.video_segment, c.segment);
    EXPECT_EQ(setup.frame_attr, c.frame_attr);
    // The end: the screen cleared in attribute 0x06, the cursor top left.
    EXPECT_EQ(screen::video().cell(12, 40).attr, 0x06);
    EXPECT_EQ(screen::video().cell(12, 40).ch, ' ');
    EXPECT_EQ(screen::bios().cursor_row, 0);
    EXPECT_EQ(screen::bios().cursor_col, 0);
  }
  EXPECT_EQ(read(), image_);
}

TEST_F(SetupFiles, SaveShowsItsMessageAndReplacesTheFile) {
  screen::reset_for_tests();
  tarnsetup::Setup setup;
  setup.file_path = path();
  testing::internal::CaptureStdout();
  ASSERT_EQ(tarnsetup::open_lister_file(setup), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(setup.body, body_);
  tarnsetup::load_settings(setup);
  setup.work.colours[tarnsetup::kTimeColour] = 0x1F;  // time_color: body offset 7
  setup.work.list_options2 = 0;

  EXPECT_EQ(tarnsetup::save_settings(setup), 0);
  // "Writing changes to file" centred on row 5: (1 + 80) / 2 - 23 / 2 = 29.
  std::string shown;
  for (int col = 29; col < 29 + 23; ++col)
    shown += static_cast<char>(screen::video().cell(5, col).ch);
  EXPECT_EQ(shown, "Writing changes to file");
  EXPECT_EQ(screen::video().cell(5, 29).attr, 0x0C);
  EXPECT_EQ(screen::video().cell(5, 28).ch, ' ');

  std::string expected = image_;
  expected[body_ + 7] = 0x1F;
  expected[body_ + 372] = 0;
  EXPECT_EQ(read(), expected);
  EXPECT_EQ(std::filesystem::status(path()).permissions(),
            static_cast<std::filesystem::perms>(0750));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(SetupFiles, SaveThatFailsReportsAndKeepsTheFile) {
  screen::reset_for_tests();
  tarnsetup::Setup setup;
  setup.file_path = path();
  testing::internal::CaptureStdout();
  ASSERT_EQ(tarnsetup::open_lister_file(setup), 0);
  testing::internal::GetCapturedStdout();
  tarnsetup::load_settings(setup);
  setup.work.colours[tarnsetup::kLogoColour] = 0x4E;
  setup.target_path = dir_ + "/gone/tarn";  // its folder has disappeared meanwhile

  testing::internal::CaptureStderr();
  EXPECT_EQ(tarnsetup::save_settings(setup), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failure updating TARN.EXE: No such file or directory\n");
  EXPECT_EQ(read(), image_);
  EXPECT_EQ(entries(), 1u);
}

}  // namespace
