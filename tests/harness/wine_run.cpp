#include "tests/harness/wine_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace harness {

std::string windows_build_dir() {
  const char* dir = std::getenv("TARN_WINDOWS_BUILD_DIR");
  return dir == nullptr ? "" : dir;
}

std::string windows_program(const std::string& name) {
  const std::string dir = windows_build_dir();
  if (dir.empty()) return "";
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const fs::path& place : {fs::path(dir), fs::path(dir) / name}) {
    const fs::path exe = place / (name + ".exe");
    if (fs::is_regular_file(exe, ec)) return exe.string();
  }
  return "";
}

WineDrive::WineDrive(const std::string& host_dir) {
  const std::string dir = windows_build_dir();
  if (dir.empty()) return;
  const std::string devices = dir + "/wineprefix/dosdevices/";
  for (char letter = 'd'; letter <= 'y'; ++letter) {
    const std::string link = devices + letter + ":";
    // symlink() fails on an existing name, so two tests never share a letter.
    if (::symlink(host_dir.c_str(), link.c_str()) == 0) {
      link_ = link;
      letter_ = letter;
      return;
    }
    if (errno != EEXIST) return;
  }
}

WineDrive::~WineDrive() {
  if (!link_.empty()) ::unlink(link_.c_str());
}

PlainOptions wine_options(const std::string& exe, std::vector<std::string> args,
                          const std::string& cwd) {
  PlainOptions options;
  options.program = TARN_SOURCE_DIR "/scripts/wine.sh";
  options.args = std::move(args);
  options.args.insert(options.args.begin(), exe);
  options.cwd = cwd;
  options.env["WINEPREFIX"] = windows_build_dir() + "/wineprefix";
  // The first run starts wine's server, which takes seconds on a busy machine.
  options.timeout = Millis(60000);
  return options;
}

}  // namespace harness
