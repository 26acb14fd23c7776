// tarnsetup end to end, on copies of the built lister in a temporary folder:
// the start-up's messages and statuses, quitting without a change, a save
// through the program's own save path and the saved lister running with it,
// and a save that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/e2e/lister_files.h"
#include "tests/harness/plain_run.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using lister_files::as_file_user;
using lister_files::facts;
using lister_files::FileFacts;

// Expected at the head of standard output in the tests that capture it, whether the start then
// succeeds or fails. The text names TARN.EXE even though the file on disk is called tarn.
constexpr char kOpening[] = "Opening and reading TARN.EXE\n";
// 64 MiB, or 67108864 bytes, is the largest file still read. One byte more must give the refusal
// that quotes 67108865.
constexpr uint64_t kMaxExeSize = 64u * 1024u * 1024u;

// Each test gets a fresh folder and the bytes of the built lister in memory. Tests place copies
// with put_lister, then run the program through run_plain for separate output streams or through
// start for a terminal, and compare the file's facts before and after.
class Tarnsetup : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(drive_.path().empty());
    // The folder changes owner before anything is put in it, because the program runs as the file
    // user and a save has to make a new file there.
    lister_files::give_to_file_user(drive_.path());
    tarnsetup_ = harness::built_program("tarnsetup");
    driver_ = harness::built_program("tarnsetup_save_driver");
    const std::string tarn = harness::built_program("tarn");
    ASSERT_FALSE(tarnsetup_.empty() || driver_.empty() || tarn.empty());
    lister_ = lister_files::read_bytes(tarn);
    // The lister is searched once here. A build without a settings block stops every test in
    // SetUp, before an offset of npos could be used as an index.
    body_ = lister_files::body_offset(lister_);
    ASSERT_NE(body_, std::string::npos);
  }

  // A copy of the built lister at `relative`, executable.
  std::string put_lister(const std::string& relative = "tarn", mode_t mode = 0755) {
    // The default mode keeps the owner's write bit, which the program insists on; tests of a
    // refusal pass 0555 instead. A failed write is reported but the path is still returned.
    const std::string path = drive_.host_path(relative);
    EXPECT_TRUE(lister_files::write_bytes(path, lister_, mode));
    return path;
  }

  // The folder is a parameter because the table of start failures makes a new one for each case.
  // It becomes the current folder, which is where the program looks for tarn when no argument
  // names a file.
  harness::PlainResult run_plain(const harness::TempDrive& drive,
                                 const std::vector<std::string>& args = {}) {
    const lister_files::Command command = as_file_user(tarnsetup_, args);
    harness::PlainOptions options;
    options.program = command.program;
    options.args = command.args;
    options.cwd = drive.path();
    return harness::run_plain(options);
  }

  // The command runs exactly as given, so callers wrap it in as_file_user when the user matters.
  // Streams without a redirect stay on the terminal. The result can be null, and the check here
  // doesn't stop the caller, so each test asserts it again.
  std::unique_ptr<harness::PtySession> start(const lister_files::Command& command,
                                             harness::Redirect stdout_to = {},
                                             harness::Redirect stderr_to = {}) {
    harness::PtyOptions options;
    options.program = command.program;
    options.args = command.args;
    options.cwd = drive_.path();
    options.stdout_to = std::move(stdout_to);
    options.stderr_to = std::move(stderr_to);
    auto session = e2e::start_session(options);
    EXPECT_TRUE(session);
    return session;
  }

  harness::TempDrive drive_;
  std::string tarnsetup_;
  std::string driver_;
  std::string lister_;
  // Offset of the settings block's body within lister_. The logo colour is its first byte, so a
  // saved logo changes exactly this offset.
  size_t body_ = 0;
};

TEST_F(Tarnsetup, StartFailuresReportAndLeaveTheFileAlone) {
  const std::string no_key =
      std::string(kOpening) + "\n\nSorry, but I couldn't find my key in TARN.EXE!!\n";
  const struct {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the lister's bytes are
    // handed in as an argument.
    void (*prepare)(harness::TempDrive&, const std::string& lister);
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {"no file",
       [](harness::TempDrive&, const std::string&) {},
       {},
       255,
       kOpening,
       "Failure opening TARN.EXE: No such file or directory\n"},
      {"read-only file",
       [](harness::TempDrive& d, const std::string& lister) {
         // Only the file lacks write permission here; the folder still accepts new files, so the
         // refusal comes from the file's own mode.
         lister_files::write_bytes(d.host_path("tarn"), lister, 0555);
       },
       {},
       255,
       kOpening,
       "Failure opening TARN.EXE: Permission denied\n"},
      {"folder that cannot take the new file",
       [](harness::TempDrive& d, const std::string& lister) {
         d.make_dir("bin");
         lister_files::give_to_file_user(d.host_path("bin"));
         // The copy has to be written before the folder loses its write permission. The file
         // itself stays writable at 0755, which leaves the folder as the only cause of the
         // failure.
         lister_files::write_bytes(d.host_path("bin/tarn"), lister, 0755);
         ::chmod(d.host_path("bin").c_str(), 0555);
       },
       {"bin/tarn"},
       255,
       kOpening,
       "Failure opening TARN.EXE: no new file can be made in {bin}: Permission denied\n"},
      {"no settings block",
       [](harness::TempDrive& d, const std::string&) {
         lister_files::write_bytes(d.host_path("tarn"), "#!/bin/sh\necho hi\n", 0755);
       },
       {},
       85,
       no_key,
       ""},
      {"a file of exactly the bound is read",
       [](harness::TempDrive& d, const std::string&) {
         d.make_file("tarn", kMaxExeSize);
         lister_files::give_to_file_user(d.host_path("tarn"));
       },
       {},
       85,
       no_key,
       ""},
      {"one byte over the bound",
       [](harness::TempDrive& d, const std::string&) {
         // Status 80 instead of 85 shows that the size is checked before the search for the
         // settings block, since this file has no block either.
         d.make_file("tarn", kMaxExeSize + 1);
         lister_files::give_to_file_user(d.host_path("tarn"));
       },
       {},
       80,
       std::string(kOpening) + "I can't handle a file of 67108865 bytes.\n"
                               "Perhaps it's time Brask rewrote this program.\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    harness::TempDrive drive;
    lister_files::give_to_file_user(drive.path());
    c.prepare(drive, lister_);
    const std::string file = drive.host_path(c.args.empty() ? "tarn" : c.args[0]);
    const FileFacts before = facts(file);
    // The names catch a leftover new file beside the lister, which the facts of one file would not
    // show.
    const auto names = lister_files::names_in(drive.path());
    const harness::PlainResult r = run_plain(drive, c.args);
    EXPECT_EQ(r.status.describe(), "exit " + std::to_string(c.status)) << r.err;
    EXPECT_EQ(r.out, c.out);
    // The folder named in a message is the real one, links resolved.
    std::string err = c.err;
    // The temporary folder's path is known only at run time, so the table holds a five-character
    // placeholder. Cases without it pass through unchanged.
    if (const size_t at = err.find("{bin}"); at != std::string::npos) {
      err.replace(at, 5, std::filesystem::canonical(drive.host_path("bin")).string());
    }
    EXPECT_EQ(r.err, err);
    EXPECT_TRUE(facts(file) == before);
    EXPECT_EQ(lister_files::names_in(drive.path()), names);
  }
}

// Read-only is the owner's write permission taken away: run by whoever
// starts it (root too, as in CI), the program refuses the file and leaves it.
TEST_F(Tarnsetup, AReadOnlyFileIsRefusedWhoeverRunsIt) {
  const std::string file = put_lister("tarn", 0555);
  const FileFacts before = facts(file);
  // The run_plain helper of the fixture is bypassed because it switches to the file user. Started
  // as root, the system would allow the write, so the refusal has to come from the program's look
  // at the mode.
  harness::PlainOptions options;
  options.program = tarnsetup_;
  options.cwd = drive_.path();
  const harness::PlainResult r = harness::run_plain(options);
  EXPECT_EQ(r.status.describe(), "exit 255");
  EXPECT_EQ(r.out, kOpening);
  EXPECT_EQ(r.err, "Failure opening TARN.EXE: Permission denied\n");
  EXPECT_TRUE(facts(file) == before);
}

TEST_F(Tarnsetup, WithoutATerminalQuitsWithoutWriting) {
  const std::string file = put_lister();
  const FileFacts before = facts(file);
  const harness::PlainResult r = run_plain(drive_);
  EXPECT_EQ(r.status.describe(), "exit 0") << r.err;
  EXPECT_EQ(r.out, kOpening);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(facts(file) == before);
}

TEST_F(Tarnsetup, FailedStartLeavesTheTerminalAsItWas) {
  // The messages follow one another where the cursor was; nothing clears the
  // screen or changes the terminal's modes.
  auto session = start(as_file_user(tarnsetup_));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->wait_exit().describe(), "exit 255");
  EXPECT_EQ(session->row(0), "Opening and reading TARN.EXE") << session->dump();
  EXPECT_EQ(session->row(1), "Failure opening TARN.EXE: No such file or directory");
  EXPECT_EQ(session->cursor(), (harness::CursorPos{2, 0}));
  // An exact comparison of the bytes: a single escape sequence for clearing or colouring would
  // fail it. The terminal turns each newline into a carriage return and a newline.
  EXPECT_EQ(session->terminal_output(),
            "Opening and reading TARN.EXE\r\n"
            "Failure opening TARN.EXE: No such file or directory\r\n");
  EXPECT_EQ(session->modes_now(), session->modes_at_start());
}

TEST_F(Tarnsetup, EscWithoutChangesQuitsWithoutWriting) {
  const std::string file = put_lister();
  const FileFacts before = facts(file);
  const std::string out = drive_.host_path("out.txt");
  auto session = start(as_file_user(tarnsetup_), harness::Redirect::file(out));
  ASSERT_TRUE(session);
  // The key is sent only once the output has gone quiet, so that the menu is up and reading keys.
  ASSERT_TRUE(session->settle());
  ASSERT_TRUE(session->send_key(harness::Key::Escape));
  EXPECT_EQ(session->wait_exit().describe(), "exit 0");
  // The start-up line alone on standard output; the screen went to the terminal.
  EXPECT_EQ(lister_files::read_bytes(out), kOpening);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(session->row(row), "") << session->dump();
  EXPECT_EQ(session->cursor().row, 0);
  EXPECT_EQ(session->cursor().col, 0);
  EXPECT_EQ(session->modes_now(), session->modes_at_start());
  EXPECT_TRUE(facts(file) == before);
  EXPECT_EQ(lister_files::names_in(drive_.path()), (std::set<std::string>{"out.txt", "tarn"}));
}

TEST_F(Tarnsetup, SaveChangesOnlyTheBlockAndTheListerRunsWithIt) {
  // The lister named by its path, in a folder of its own, while a copy of it
  // runs: a save replaces the file and never writes into it.
  ASSERT_TRUE(drive_.make_dir("bin"));
  lister_files::give_to_file_user(drive_.host_path("bin"));
  // An unusual mode, so that finding 0751 after the save proves it was carried over to the
  // replacing file and is not a default.
  const std::string file = put_lister("bin/tarn", 0751);
  const FileFacts before = facts(file);
  // Enough entries to make the listing stop at its prompt, which keeps the lister running during
  // the save. Linux refuses to open a running program's file for writing, so a save in place would
  // fail here.
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(drive_.write_file("f" + std::to_string(i), ""));
  auto running = start({file, {}});
  ASSERT_TRUE(running);
  ASSERT_TRUE(running->wait_for_text("Press any key to continue")) << running->dump();

  // Logo (menu index 0) yellow on red.
  auto session = start(as_file_user(driver_, {file, "0", "0x4E"}));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->wait_exit().describe(), "exit 0") << session->dump();
  EXPECT_NE(session->terminal_output().find("Writing changes to file"), std::string::npos);
  EXPECT_EQ(session->row(5), "") << "the end clears the screen";
  running->send("\x1b");
  running->wait_exit();

  const FileFacts after = facts(file);
  EXPECT_EQ(after.bytes.size(), before.bytes.size());
  // One differing offset means that nothing else in the file moved. It also relies on the built
  // lister having a logo colour other than 0x4E.
  EXPECT_EQ(lister_files::differing_offsets(before.bytes, after.bytes), std::vector<size_t>{body_});
  EXPECT_EQ(static_cast<uint8_t>(after.bytes[body_]), 0x4E);
  EXPECT_EQ(after.mode, 0751);
  EXPECT_EQ(after.uid, before.uid);
  EXPECT_EQ(lister_files::names_in(drive_.host_path("bin")), std::set<std::string>{"tarn"});

  auto saved = start({file, {}});
  ASSERT_TRUE(saved);
  ASSERT_TRUE(saved->wait_for_text("TARN.EXE - Version 1.67")) << saved->dump();
  const auto found = saved->screen().find("TARN.EXE - Version 1.67");
  ASSERT_TRUE(found);
  // In 0x4E the high digit 4 is the background and the low digit 14 the foreground. PC colours
  // have red as 4 and blue as 1, ANSI the reverse, so 4 becomes 1, and 14, which is bright 6,
  // becomes 8 + 3 = 11.
  const harness::ScreenCell cell = saved->cell(found->row, found->col);
  EXPECT_EQ(cell.bg, 1) << cell.describe();   // PC red is ANSI colour 1
  EXPECT_EQ(cell.fg, 11) << cell.describe();  // PC yellow is bright yellow
  saved->send("\x1b");
  saved->wait_exit();
}

TEST_F(Tarnsetup, SaveThatCannotBeWrittenLeavesTheFileAsItWas) {
  const std::string file = put_lister();
  const FileFacts before = facts(file);
  // A file-size limit far below the lister's size (in 512-byte blocks).
  const lister_files::Command command =
      as_file_user("/bin/sh", {"-c", "ulimit -f 64 && exec \"$0\" tarn 0 0x4E", driver_});
  // The limit is 64 * 512 = 32768 bytes and survives the exec. The driver's path follows the
  // script and so arrives as $0. Standard error goes to a pipe to be read apart from the screen.
  auto session = start(command, {}, harness::Redirect::pipe());
  ASSERT_TRUE(session);
  // Passing the limit raises a signal that ends a process by default. A normal exit with status 3
  // shows that the program gets the error back from the write and reports it.
  EXPECT_EQ(session->wait_exit().describe(), "exit 3") << session->dump();
  EXPECT_EQ(session->captured_stderr(), "Failure updating TARN.EXE: File too large\n");
  EXPECT_TRUE(facts(file) == before);
  EXPECT_EQ(lister_files::names_in(drive_.path()), std::set<std::string>{"tarn"});
}

}  // namespace
