// tarnupd end to end in a temporary folder: the transfer from an edited
// lister into a freshly built one, every refusal with its exact output and
// the files it leaves, and a transfer that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/lister_files.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/temp_drive.h"

namespace {

using lister_files::facts;
using lister_files::FileFacts;

// Heads the expected standard output wherever a test checks it. The last line announces the old
// lister, so it appears even when that file can't be opened. The space before one of the line ends
// is part of the compared text.
constexpr char kExplanation[] =
    "This program reads your configuration data from TARN.EXE, and\n"
    "copies this data to the TARNNEW.EXE, which is a new version of TARN.\n"
    "It will then delete the old TARN and rename TARNNEW.EXE to TARN.EXE\n"
    "You will now have a new version of TARN, with your existing \n"
    "configurations intact.\n\n"
    "Opening and reading TARN.EXE\n";
// Kept apart from the explanation because it is printed only after the old lister has been opened;
// otherwise kRenaming follows the explanation directly.
constexpr char kOpeningNew[] = "Opening and reading TARNNEW.EXE\n";
constexpr char kRenaming[] =
    "I am unable to open TARN.EXE.\n"
    "On the assumption that it doesn't exist, I am\n"
    "renaming TARNNEW.EXE to TARN.EXE\n";
// The bound holds for either file, but the statuses differ: 80 for the old lister and 96 for the
// new release.
constexpr uint64_t kMaxExeSize = 64u * 1024u * 1024u;

// Every file of a folder with its facts.
std::map<std::string, FileFacts> snapshot(const harness::TempDrive& drive) {
  // Keyed by name, so comparing two snapshots reveals a file that was added, removed or renamed as
  // well as one whose facts changed.
  std::map<std::string, FileFacts> files;
  for (const std::string& name : lister_files::names_in(drive.path())) {
    files[name] = facts(drive.host_path(name));
  }
  return files;
}

// A non-empty `shell` is run first in the same process that then becomes tarnupd, so a limit or a
// closed descriptor set there is inherited. With "exec >&-" the script reads: exec >&- && exec
// "$0", where $0 is the path of tarnupd.
harness::PlainResult run_tarnupd(const harness::TempDrive& drive, const std::string& shell = "") {
  const std::string tarnupd = harness::built_program("tarnupd");
  const lister_files::Command command =
      shell.empty()
          ? lister_files::as_file_user(tarnupd)
          : lister_files::as_file_user("/bin/sh", {"-c", shell + " && exec \"$0\"", tarnupd});
  harness::PlainOptions options;
  options.program = command.program;
  options.args = command.args;
  options.cwd = drive.path();
  return harness::run_plain(options);
}

void put(harness::TempDrive& drive, const std::string& name, const std::string& bytes,
         mode_t mode = 0755) {
  // A fatal assertion in a helper returns only from the helper. The test goes on, with the failure
  // recorded.
  ASSERT_TRUE(lister_files::write_bytes(drive.host_path(name), bytes, mode));
}

void put_sparse(harness::TempDrive& drive, const std::string& name, uint64_t size) {
  ASSERT_TRUE(drive.make_file(name, size));
  // The file is created by the user running the tests, so it is handed over afterwards; otherwise
  // the program could be refused for its owner and not for its size.
  lister_files::give_to_file_user(drive.host_path(name));
}

// Read-only is the owner's write permission taken away: run by whoever
// starts it (root too, as in CI), the program writes neither file.
TEST(Tarnupd, ReadOnlyFilesAreKeptWhoeverRunsIt) {
  const std::string opened_both = std::string(kExplanation) + kOpeningNew;
  const struct {
    const char* read_only;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {"tarnnew", 239,
       opened_both + "I am unable to open TARNNEW.EXE\nPerhaps you already ran me once?\n", ""},
      {"tarn", 255, opened_both, "Failure renaming TARNNEW.EXE: Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read_only);
    harness::TempDrive drive;
    put(drive, "tarn", lister_files::small_lister('a'));
    put(drive, "tarnnew", lister_files::small_lister('b'));
    ASSERT_EQ(::chmod(drive.host_path(c.read_only).c_str(), 0555), 0);
    // Taken after the chmod, so the read-only mode is part of what must stay the same.
    const auto before = snapshot(drive);
    // Run directly and not through run_tarnupd, which would switch to the file user. Root could
    // write both files, so only the program's own check of the mode can refuse them.
    harness::PlainOptions options;
    options.program = harness::built_program("tarnupd");
    options.cwd = drive.path();
    const harness::PlainResult r = harness::run_plain(options);
    EXPECT_EQ(r.status.describe(), "exit " + std::to_string(c.status));
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(snapshot(drive) == before);
  }
}

TEST(Tarnupd, RefusalsLeaveBothFilesAsTheyWere) {
  const std::string too_large =
      "I can't handle a file of 67108865 bytes.\nPerhaps it's time Brask rewrote this program.\n";
  const std::string opened_both = std::string(kExplanation) + kOpeningNew;
  const struct {
    const char* what;
    void (*prepare)(harness::TempDrive&);
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {"no new release (a second run)",
       [](harness::TempDrive& d) { put(d, "tarn", lister_files::small_lister('a')); }, 239,
       opened_both + "I am unable to open TARNNEW.EXE\nPerhaps you already ran me once?\n", ""},
      {"read-only new release",
       [](harness::TempDrive& d) {
         put(d, "tarn", lister_files::small_lister('a'));
         put(d, "tarnnew", lister_files::small_lister('b'), 0555);
       },
       239, opened_both + "I am unable to open TARNNEW.EXE\nPerhaps you already ran me once?\n",
       ""},
      {"no block in the old lister",
       [](harness::TempDrive& d) {
         // A short script has no settings block. Failures in the new release use the old lister's
         // status plus 16: 85 becomes 101 here, and 80 becomes 96 for the size.
         put(d, "tarn", "#!/bin/sh\n");
         put(d, "tarnnew", lister_files::small_lister('b'));
       },
       85, opened_both + "\n\nSorry, but I didn't find source key!!\n", ""},
      {"no block in the new release",
       [](harness::TempDrive& d) {
         put(d, "tarn", lister_files::small_lister('a'));
         put(d, "tarnnew", "#!/bin/sh\n");
       },
       101, opened_both + "\n\nSorry, but I didn't find destination key!!\n", ""},
      {"old lister over the bound",
       [](harness::TempDrive& d) {
         put_sparse(d, "tarn", kMaxExeSize + 1);
         put(d, "tarnnew", lister_files::small_lister('b'));
       },
       80, opened_both + too_large, ""},
      {"new release over the bound",
       [](harness::TempDrive& d) {
         put(d, "tarn", lister_files::small_lister('a'));
         put_sparse(d, "tarnnew", kMaxExeSize + 1);
       },
       96, opened_both + too_large, ""},
      {"read-only old lister is kept",
       [](harness::TempDrive& d) {
         // Mode 0555 still lets the old lister be read, so both opening lines appear and the
         // refusal comes only when it is to be replaced. The new release must be unchanged by then
         // too.
         put(d, "tarn", lister_files::small_lister('a'), 0555);
         put(d, "tarnnew", lister_files::small_lister('b'));
       },
       255, opened_both, "Failure renaming TARNNEW.EXE: Permission denied\n"},
      {"an old lister that cannot be read is not replaced by the rename",
       [](harness::TempDrive& d) {
         // Mode 0000 makes the open fail although the file exists, which leads to the branch that
         // assumes it is missing. A plain rename would silently replace the old lister; "File
         // exists" shows that this one does not. The case needs an ordinary user, as root could
         // read the file.
         put(d, "tarn", lister_files::small_lister('a'), 0000);
         put(d, "tarnnew", lister_files::small_lister('b'));
       },
       255, std::string(kExplanation) + kRenaming, "Failure renaming TARNNEW.EXE: File exists\n"},
      {"neither file", [](harness::TempDrive&) {}, 255, std::string(kExplanation) + kRenaming,
       "Failure renaming TARNNEW.EXE: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    harness::TempDrive drive;
    lister_files::give_to_file_user(drive.path());
    c.prepare(drive);
    // The snapshot follows prepare, so it holds the files and modes the case has set up.
    const auto before = snapshot(drive);
    const harness::PlainResult r = run_tarnupd(drive);
    EXPECT_EQ(r.status.describe(), "exit " + std::to_string(c.status)) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(snapshot(drive) == before);
  }
}

TEST(Tarnupd, WithoutAnOldListerTheNewReleaseTakesItsName) {
  harness::TempDrive drive;
  lister_files::give_to_file_user(drive.path());
  // Mode 0750 differs from the usual 0755, so equal facts at the end show that the release kept
  // its mode under the new name.
  put(drive, "tarnnew", lister_files::small_lister('b'), 0750);
  const FileFacts release = facts(drive.host_path("tarnnew"));
  const harness::PlainResult r = run_tarnupd(drive);
  // Status 255 is also what a failed rename gives. The empty standard error and the names in the
  // folder are what tell success from failure.
  EXPECT_EQ(r.status.describe(), "exit 255");
  EXPECT_EQ(r.out, std::string(kExplanation) + kRenaming);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(lister_files::names_in(drive.path()), std::set<std::string>{"tarn"});
  EXPECT_TRUE(facts(drive.host_path("tarn")) == release);
}

TEST(Tarnupd, ClosedStandardOutputStopsBeforeAnyChange) {
  harness::TempDrive drive;
  lister_files::give_to_file_user(drive.path());
  put(drive, "tarn", lister_files::small_lister('a'));
  put(drive, "tarnnew", lister_files::small_lister('b'));
  const auto before = snapshot(drive);
  // Descriptor 1 is closed before tarnupd starts, so its explanation can't be written. Status 2
  // marks this failure, as distinct from 3 for a file that can't be updated.
  const harness::PlainResult r = run_tarnupd(drive, "exec >&-");
  EXPECT_EQ(r.status.describe(), "exit 2");
  EXPECT_EQ(r.err, "Write error: Bad file descriptor\n");
  EXPECT_TRUE(snapshot(drive) == before);
}

// Sets up an edited lister as tarn and the untouched build as tarnnew. Both have the same length
// and the same block offset, so body_ serves for either.
class TarnupdBuilt : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(drive_.path().empty());
    lister_files::give_to_file_user(drive_.path());
    const std::string tarn = harness::built_program("tarn");
    ASSERT_FALSE(tarn.empty());
    fresh_ = lister_files::read_bytes(tarn);
    body_ = lister_files::body_offset(fresh_);
    ASSERT_NE(body_, std::string::npos);

    // The user's lister: other colours, one more extension, no colour output.
    edited_ = fresh_;
    edited_[body_ + 0] = 0x4E;                                 // logo_color
    edited_[body_ + 3] = 0x70;                                 // frame_color
    // Entries are 6 bytes wide and start 10 bytes into the block, so index 22 lies at 10 + 132 =
    // 142. The explicit count of 6 is needed to include the closing zero byte, and replacing 6
    // bytes by 6 keeps the file's length.
    edited_.replace(body_ + 10 + 6 * 22, 6, "\x0B.ZIP\0", 6);  // a 23rd extension
    // The marker has to follow the last entry directly, so it goes to index 23, at offset 148.
    edited_.replace(body_ + 10 + 6 * 23, 6, "\x06.=+!\0", 6);  // and the end marker
    // These two bytes lie just behind the 372 that are transferred. They are set to zero to differ
    // from the build's 0x10, so the test can tell whose value survived.
    edited_[body_ + 372] = 0;                                  // ListOptions2
    edited_[body_ + 373] = 0;
    // The two modes differ so that the result shows which file's mode was kept.
    put(drive_, "tarn", edited_, 0700);
    put(drive_, "tarnnew", fresh_, 0755);
  }

  harness::TempDrive drive_;
  std::string fresh_;
  std::string edited_;
  size_t body_ = 0;
};

TEST_F(TarnupdBuilt, CarriesTheSettingsButNotTheSecondOptionWord) {
  const harness::PlainResult r = run_tarnupd(drive_);
  EXPECT_EQ(r.status.describe(), "exit 0") << r.err;
  EXPECT_EQ(r.out, std::string(kExplanation) + kOpeningNew);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(lister_files::names_in(drive_.path()), std::set<std::string>{"tarn"});

  std::string expected = fresh_;
  // Offsets 0 to 371 of the block come from the edited lister; everything before and after stays
  // as in the new release.
  expected.replace(body_, 372, edited_, body_, 372);
  const FileFacts result = facts(drive_.host_path("tarn"));
  EXPECT_EQ(result.bytes.size(), fresh_.size());
  EXPECT_TRUE(result.bytes == expected);
  EXPECT_EQ(result.bytes.substr(body_ + 372, 2), std::string("\x10\0", 2))
      << "the new release's ListOptions2";
  EXPECT_EQ(result.mode, 0755) << "the new release's mode";

  // The first run used up tarnnew, so a second one stops with 239 and must leave the merged lister
  // alone.
  const harness::PlainResult again = run_tarnupd(drive_);
  EXPECT_EQ(again.status.describe(), "exit 239");
  EXPECT_EQ(again.out, std::string(kExplanation) + kOpeningNew +
                           "I am unable to open TARNNEW.EXE\nPerhaps you already ran me once?\n");
  EXPECT_TRUE(facts(drive_.host_path("tarn")) == result);
}

TEST_F(TarnupdBuilt, TransferThatCannotBeWrittenLeavesBothFiles) {
  const auto before = snapshot(drive_);
  // A file-size limit far below the lister's size (in 512-byte blocks).
  const harness::PlainResult r = run_tarnupd(drive_, "ulimit -f 64");
  // The limit of 32768 bytes makes writing the merged release fail. Both files must still be
  // whole, so the old lister can't have been removed before that write succeeded, and no partial
  // file may remain.
  EXPECT_EQ(r.status.describe(), "exit 3");
  EXPECT_EQ(r.out, std::string(kExplanation) + kOpeningNew);
  EXPECT_EQ(r.err, "Failure updating TARNNEW.EXE: File too large\n");
  EXPECT_TRUE(snapshot(drive_) == before);
}

}  // namespace
