// Running the Windows build's programs under wine, beside the Linux build on
// the same fixture: where the Windows build is, a fixture directory reached
// as a drive of its wine prefix, and the options that run a program there
// without a terminal.
#pragma once

#include <string>

#include "tests/harness/plain_run.h"

namespace harness {

// The Windows build folder (TARN_WINDOWS_BUILD_DIR, which scripts/test.sh
// sets after scripts/build-windows.sh); empty when there is none.
std::string windows_build_dir();

// The Windows program `name`.exe of that build; empty when it is missing.
std::string windows_program(const std::string& name);

// Who runs a Windows program: the test's own user, or, when the tests run as
// root, the ordinary user 65534 (for programs that change or delete files,
// over fixtures that user owns), in a prefix of that user's own, as wine
// runs only in a prefix its user owns.
enum class WineUser { kSelf, kOrdinary };

// The wine prefix that user's programs run in.
std::string wine_prefix(WineUser user);

// A host directory as a drive of the Windows build's wine prefix: one of its
// letters R to Y, free and claimed atomically (tests run side by side), given
// back at the end.
class WineDrive {
 public:
  explicit WineDrive(const std::string& host_dir, WineUser user = WineUser::kSelf);
  ~WineDrive();
  WineDrive(const WineDrive&) = delete;
  WineDrive& operator=(const WineDrive&) = delete;

  // Lower case; 0 when no letter was free or there is no prefix.
  char letter() const { return letter_; }

 private:
  std::string link_;
  std::string claim_;
  char letter_ = 0;
};

// Options that run the Windows program `exe` under wine in the build's own
// prefix for `user` (through scripts/wine.sh), with `args`; wine takes the
// working directory from `cwd` as the drive path that holds it.
PlainOptions wine_options(const std::string& exe, std::vector<std::string> args,
                          const std::string& cwd, WineUser user = WineUser::kSelf);

}  // namespace harness
