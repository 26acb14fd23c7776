// Only the lister holds the key: every other program of the suite, named as
// the file to edit or to carry settings from or into, is refused by the setup
// and transfer programs, and both files stay byte for byte as they were.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/e2e/lister_files.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/temp_drive.h"

namespace {

using lister_files::FileFacts;

constexpr const char* kOtherPrograms[] = {"tarnsetup", "tarnupd", "scrubber", "cyclic",
                                          "vallbyc",   "vallby",  "torus"};

harness::PlainResult run_in(const harness::TempDrive& drive, const std::string& program,
                            const std::vector<std::string>& args = {}) {
  const lister_files::Command command =
      lister_files::as_file_user(harness::built_program(program), args);
  harness::PlainOptions options;
  options.program = command.program;
  options.args = command.args;
  options.cwd = drive.path();
  return harness::run_plain(options);
}

std::map<std::string, FileFacts> snapshot(const harness::TempDrive& drive) {
  std::map<std::string, FileFacts> files;
  for (const std::string& name : lister_files::names_in(drive.path())) {
    files[name] = lister_files::facts(drive.host_path(name));
  }
  return files;
}

class ListerKey : public testing::Test {
 protected:
  // A folder of the file user's holding `files` (name, bytes), each executable.
  static void fill(harness::TempDrive& drive, const std::map<std::string, std::string>& files) {
    lister_files::give_to_file_user(drive.path());
    for (const auto& [name, bytes] : files) {
      ASSERT_TRUE(lister_files::write_bytes(drive.host_path(name), bytes, 0755));
    }
  }

  // A file with a block and little else, for the side of a transfer that is
  // a lister: the built one is megabytes to read for nothing.
  std::string small_lister_ = lister_files::small_lister('a');
};

TEST_F(ListerKey, NoOtherProgramCarriesTheMarker) {
  for (const char* program : kOtherPrograms) {
    const std::string bytes = lister_files::read_bytes(harness::built_program(program));
    ASSERT_FALSE(bytes.empty()) << program;
    EXPECT_EQ(bytes.find("xyzzy"), std::string::npos) << program << " holds the marker";
  }
}

TEST_F(ListerKey, SetupRefusesEveryOtherProgram) {
  const std::string refused =
      "Opening and reading TARN.EXE\n"
      "\n\nSorry, but I couldn't find my key in TARN.EXE!!\n";
  for (const char* program : kOtherPrograms) {
    SCOPED_TRACE(program);
    const std::string bytes = lister_files::read_bytes(harness::built_program(program));
    // As ./tarn, and (for one program) named on the command line.
    const bool named_too = std::string(program) == "scrubber";
    for (const std::string& name : {std::string("tarn"), std::string(program)}) {
      if (name != "tarn" && !named_too) continue;
      harness::TempDrive drive;
      fill(drive, {{name, bytes}});
      const auto before = snapshot(drive);
      const harness::PlainResult r = run_in(
          drive, "tarnsetup", name == "tarn" ? std::vector<std::string>{} : std::vector{name});
      EXPECT_EQ(r.status.describe(), "exit 85") << r.err;
      EXPECT_EQ(r.out, refused);
      EXPECT_TRUE(snapshot(drive) == before);
    }
  }
}

TEST_F(ListerKey, TransferRefusesEveryOtherProgramOnEitherSide) {
  const std::string opened =
      "This program reads your configuration data from TARN.EXE, and\n"
      "copies this data to the TARNNEW.EXE, which is a new version of TARN.\n"
      "It will then delete the old TARN and rename TARNNEW.EXE to TARN.EXE\n"
      "You will now have a new version of TARN, with your existing \n"
      "configurations intact.\n\n"
      "Opening and reading TARN.EXE\n"
      "Opening and reading TARNNEW.EXE\n";
  for (const char* program : kOtherPrograms) {
    SCOPED_TRACE(program);
    const std::string bytes = lister_files::read_bytes(harness::built_program(program));
    const struct {
      std::string old_lister, new_release;
      int status;
      const char* text;
    } sides[] = {
        {bytes, small_lister_, 85, "\n\nSorry, but I didn't find source key!!\n"},
        {small_lister_, bytes, 101, "\n\nSorry, but I didn't find destination key!!\n"},
    };
    for (const auto& side : sides) {
      harness::TempDrive drive;
      fill(drive, {{"tarn", side.old_lister}, {"tarnnew", side.new_release}});
      const auto before = snapshot(drive);
      const harness::PlainResult r = run_in(drive, "tarnupd");
      EXPECT_EQ(r.status.describe(), "exit " + std::to_string(side.status)) << r.err;
      EXPECT_EQ(r.out, opened + side.text);
      EXPECT_TRUE(snapshot(drive) == before);
    }
  }
}

}  // namespace
