/*
 * Checks at which line counted plain output stops for a key, and when it never does. The fixture's
 * Lister writes through out_ into a temporary file, and each test presets display.plain_lines to
 * the number of rows already used. The tests then send lines through write_lines or show_text and
 * read the file back with output(), where a pause shows up as kPrompt on a line of its own. The
 * last test checks the fixed texts themselves, whose line counts the paging tests rely on.
 */
#include "tarn/paging.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "screen/testing.h"
#include "settings/defaults.h"
#include "tarn/help_text.h"
#include "tarn/plain_output.h"

namespace tarn {
namespace {

const std::string kPrompt = "Press any key to continue (or ESC to exit)";

// Plain output into a temporary file taken for the terminal, on a 25-row
// screen without a terminal (every pause goes on at once, as after a key
// other than Esc).
class PagingTest : public testing::Test {
 protected:
  void SetUp() override {
    screen::reset_for_tests();
    lister_ = make_lister(settings::default_settings());
    file_ = std::tmpfile();
    ASSERT_NE(file_, nullptr);
    out_ = std::make_unique<screen::CheckedOutput>(fileno(file_));
    lister_.out = out_.get();
    // The file stands for the terminal: only there does a page pause.
    lister_.listing.out_is_terminal = true;
  }
  void TearDown() override { std::fclose(file_); }
  // The flush must come first, since bytes still held in out_ are not in the file yet. Reading to
  // EOF leaves the file position at the end, so a test can write more and call this again to get
  // the whole text.
  std::string output() {
    EXPECT_TRUE(out_->flush());
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }
  // Writes `count` numbered lines, each counted.
  void write_lines(int first, int count) {
    for (int i = first; i < first + count; ++i) {
      write_plain(lister_, std::to_string(i) + "\n");
      pause_line(lister_);
    }
  }

  Lister lister_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<screen::CheckedOutput> out_;
};

TEST_F(PagingTest, FirstPauseAfter18LinesThenEvery24) {
  lister_.display.plain_lines = 7;
  std::string expected;
  for (int i = 1; i <= 18 + 24 + 1; ++i) {
    expected += std::to_string(i) + "\n";
    if (i == 18 || i == 42) expected += kPrompt + "\n";
  }
  write_lines(1, 18 + 24 + 1);
  EXPECT_EQ(output(), expected);
  EXPECT_EQ(lister_.display.plain_lines, 2);
}

TEST_F(PagingTest, LongerScreenPausesLater) {
  lister_.display.screen_rows = 50;
  lister_.display.plain_lines = 7;
  write_lines(1, 42);
  EXPECT_EQ(output().find(kPrompt), std::string::npos);
  write_lines(43, 1);
  EXPECT_NE(output().find("43\n" + kPrompt + "\n"), std::string::npos);
}

// 3 + 22 = 25 brings the one pause. The 13 lines left of the 35 only take the count from 1 to 14.
TEST_F(PagingTest, HelpTextStopsOnceAfterItsLine22) {
  lister_.display.plain_lines = 3;
  show_text(lister_, help_lines());
  std::string expected;
  int n = 0;
  for (std::string_view line : help_lines()) {
    expected += std::string(line) + "\n";
    if (++n == 22) expected += kPrompt + "\n";
  }
  EXPECT_EQ(output(), expected);
}

TEST_F(PagingTest, WithoutPauseNoPrompt) {
  lister_.options &= static_cast<uint16_t>(~settings::OPT_PAUSE);
  lister_.display.plain_lines = 3;
  show_text(lister_, information_lines());
  show_text(lister_, help_lines());
  const std::string text = output();
  EXPECT_EQ(text.find(kPrompt), std::string::npos);
  // A prompt would add a newline of its own, so the exact sum also shows that nothing but the two
  // texts was written.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22 + 35);
}

TEST_F(PagingTest, OutputThatIsNoTerminalNeverPauses) {
  lister_.listing.out_is_terminal = false;
  lister_.display.plain_lines = 7;
  write_lines(1, 60);
  EXPECT_EQ(output().find(kPrompt), std::string::npos);
}

TEST(HelpText, LinesAsShown) {
  ASSERT_EQ(help_lines().size(), 35u);
  ASSERT_EQ(information_lines().size(), 22u);
  EXPECT_EQ(help_lines()[0], " ");
  EXPECT_EQ(help_lines()[1], "USAGE:  TARN <filespecs> -options or /options !<exclusions>");
  EXPECT_EQ(help_lines()[15], "   -2          \"    two   \"   ,   with name/size/date.");
  EXPECT_EQ(help_lines()[31],
            "   [\"string\"  specifies a string BEFORE each filename (Batch mode)");
  EXPECT_EQ(help_lines()[34], "NOTE: items with a * after the flag are TOGGLES");
  // The information text's layout: blank separator lines, an indented address.
  for (size_t blank : {4u, 8u, 15u}) EXPECT_EQ(information_lines()[blank], " ") << blank;
  for (size_t line : {1u, 2u, 3u}) {
    EXPECT_EQ(information_lines()[line].substr(0, 10), std::string(10, ' '));
    EXPECT_NE(information_lines()[line][10], ' ');
  }
  for (std::string_view line : information_lines()) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
}  // namespace tarn
