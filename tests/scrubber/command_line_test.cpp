// The command line: switches, drives and extensions in any order, the first
// bad argument ending it, and the extension list with or without BAK.
#include "scrubber/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scrubber::CommandLineError;
using scrubber::RunSettings;

struct Case {
  std::vector<std::string> args;
  CommandLineError error;
  std::string argument;
  std::vector<std::string> drives;
  std::vector<std::string> extensions;
};

TEST(ScrubberCommandLine, ClassifiesEachArgumentInOrder) {
  const std::vector<Case> cases = {
      {{}, CommandLineError::kNoDrive, "", {}, {}},
      {{"c:", "tmp"}, CommandLineError::kNone, "", {"C:"}, {"TMP", "BAK"}},
      {{"C:", "BAK"}, CommandLineError::kNone, "", {"C:"}, {"BAK", "BAK"}},
      {{"C:", "/B"}, CommandLineError::kNoExtension, "", {"C:"}, {}},
      {{"C:", "/b", "bak"}, CommandLineError::kNone, "", {"C:"}, {"BAK"}},
      {{"1:", "C:"}, CommandLineError::kBadDrive, "1:", {}, {}},
      {{"C:", "temp"}, CommandLineError::kBadExtension, "TEMP", {"C:"}, {}},
      {{"temp", "1:"}, CommandLineError::kBadExtension, "TEMP", {}, {}},
      // Unknown switches do nothing; "C:\" and "-B" are extensions that never match.
      {{"/X", "/:", "C:\\", "-B", "."}, CommandLineError::kNoDrive, "", {}, {"C:\\", "-B", "."}},
      {{"d:", "D:", "e:"}, CommandLineError::kNone, "", {"D:", "D:", "E:"}, {"BAK"}},
      // Only a to z change case.
      {{"c:", "\xc3\xa9t"}, CommandLineError::kNone, "", {"C:"}, {"\xc3\xa9T", "BAK"}},
      // Lengths count characters: "äöü" is an extension of three, "ä:" a
      // drive of two whose letter is no letter A to Z, "äöüß" one too long.
      {{"c:", "\xc3\xa4\xc3\xb6\xc3\xbc"},
       CommandLineError::kNone,
       "",
       {"C:"},
       {"\xc3\xa4\xc3\xb6\xc3\xbc", "BAK"}},
      {{"\xc3\xa4:", "c:"}, CommandLineError::kBadDrive, "\xc3\xa4:", {}, {}},
      {{"c:", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f"},
       CommandLineError::kBadExtension,
       "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f",
       {"C:"},
       {}},
      // The host root by default is refused where it stands; later arguments
      // are not looked at.
      {{"D:", "R:", "1:"}, CommandLineError::kHostRoot, "R:", {"D:"}, {}},
  };
  for (const Case& c : cases) {
    RunSettings settings;
    const auto result = scrubber::parse_command_line(
        c.args, [](char letter) { return letter == 'R'; }, settings);
    const std::string label = testing::PrintToString(c.args);
    EXPECT_EQ(result.error, c.error) << label;
    EXPECT_EQ(result.argument, c.argument) << label;
    EXPECT_EQ(settings.drive_list, c.drives) << label;
    if (c.error == CommandLineError::kNone) {
      EXPECT_EQ(settings.extension_list, c.extensions) << label;
    }
  }
}

TEST(ScrubberCommandLine, SwitchesSetTheirFieldsOnceOrTwice) {
  RunSettings settings;
  const auto result =
      scrubber::parse_command_line({"/p", "/R", "/n", "/Z", "/p", "d:", "/Q"}, nullptr, settings);
  EXPECT_EQ(result.error, CommandLineError::kNone);
  EXPECT_TRUE(settings.ask_permission);
  EXPECT_TRUE(settings.delete_read_only);
  EXPECT_TRUE(settings.skip_confirmation);
  EXPECT_TRUE(settings.keep_zero_byte);
  EXPECT_FALSE(settings.keep_bak);
}

TEST(ScrubberCommandLine, NoFixedLimitOnDrivesOrExtensions) {
  std::vector<std::string> args;
  for (int i = 0; i < 30; ++i)
    args.push_back(std::string(1, static_cast<char>('A' + i % 26)) + ":");
  for (int i = 0; i < 30; ++i) args.push_back("X" + std::to_string(i));
  RunSettings settings;
  EXPECT_EQ(scrubber::parse_command_line(args, nullptr, settings).error, CommandLineError::kNone);
  EXPECT_EQ(settings.drive_list.size(), 30u);
  EXPECT_EQ(settings.extension_list.size(), 31u);
}

TEST(ScrubberCommandLine, ArgumentsAreCutTo90Characters) {
  RunSettings settings;
  const auto result =
      scrubber::parse_command_line({"c:", std::string(100, 'x')}, nullptr, settings);
  EXPECT_EQ(result.error, CommandLineError::kBadExtension);
  EXPECT_EQ(result.argument, std::string(90, 'X'));
  // A character is never cut in two.
  std::string umlauts;
  for (int i = 0; i < 100; ++i) umlauts += "\xc3\xa4";
  RunSettings more;
  EXPECT_EQ(scrubber::parse_command_line({"c:", umlauts}, nullptr, more).argument,
            umlauts.substr(0, 180));
}

}  // namespace
