// The lister at any depth: a working directory deeper than PATH_MAX, one that
// was deleted, and totals that count a symbolic link by its own size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/plain_run.h"
#include "tests/harness/temp_drive.h"

namespace {

class TarnDepth : public testing::Test {
 protected:
  // Runs a bash script with the lister as $0 in the drive's root, with
  // the drive as C:.
  harness::PlainResult run_script(const std::string& script) {
    const std::string tarn = harness::built_program("tarn");
    EXPECT_FALSE(tarn.empty()) << "tarn not found under TARN_BUILD_DIR";
    harness::PlainOptions options;
    options.program = "/bin/bash";  // its cd goes on past PATH_MAX by relative steps
    options.args = {"-c", script, tarn};
    options.cwd = drive_.path();
    options.env["DOSDRIVES"] = drive_.dosdrives('C');
    options.env.try_emplace("TARN", std::nullopt);
    harness::PlainResult result = run_plain(options);
    EXPECT_EQ(result.error, "");
    return result;
  }

  harness::TempDrive drive_;
};

TEST_F(TarnDepth, DeletedWorkingDirectoryEndsWithAMessageAndStatusOne) {
  for (const char* options : {"-k1", "-kd"}) {
    const harness::PlainResult r =
        run_script(std::string("mkdir gone && cd gone && rmdir ../gone && exec \"$0\" ") + options);
    EXPECT_EQ(r.status.describe(), "exit 1") << options;
    EXPECT_EQ(r.err, "Current directory no longer exists\n") << options;
    EXPECT_EQ(r.out, "") << options;
  }
}

TEST_F(TarnDepth, ListsAWorkingDirectoryDeeperThanPathMaxWithLinksAtTheirOwnSize) {
  // 25 levels of 200-character names, about 5,000 characters; a link to
  // b.dat counts the 5 bytes of its own text, as ls -l shows it, not 300.
  const std::string name(200, 'n');
  const harness::PlainResult r = run_script(
      "i=0; while [ $i -lt 25 ]; do mkdir " + name + " && cd " + name +
      " || exit 9; i=$((i+1)); done; printf hello > a.txt; head -c 300 /dev/zero > b.dat; "
      "ln -s b.dat c.lnk; exec \"$0\" -k1");
  EXPECT_EQ(r.status.describe(), "exit 0") << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* shown :
       {"a       .txt       5", "b       .dat     300", "c       .lnk       5"}) {
    EXPECT_NE(r.out.find(shown), std::string::npos) << shown << "\n" << r.out;
  }
  EXPECT_NE(r.out.find("3 files totalling 310 bytes"), std::string::npos) << r.out;
}

}  // namespace
