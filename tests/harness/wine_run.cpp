#include "tests/harness/wine_run.h"

#include <fcntl.h>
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
  // Each program is built in its own folder, the demos together.
  for (const fs::path& place : {fs::path(dir), fs::path(dir) / name, fs::path(dir) / "automata"}) {
    const fs::path exe = place / (name + ".exe");
    if (fs::is_regular_file(exe, ec)) return exe.string();
  }
  return "";
}

namespace {

constexpr uid_t kOrdinaryUser = 65534;

bool as_other_user(WineUser user) {
  return user == WineUser::kOrdinary && ::geteuid() == 0;
}

}  // namespace

std::string wine_prefix(WineUser user) {
  const std::string dir = windows_build_dir();
  if (dir.empty()) return "";
  return as_other_user(user) ? dir + "/wineprefix-user/prefix" : dir + "/wineprefix";
}

WineDrive::WineDrive(const std::string& host_dir, WineUser user) {
  const std::string dir = windows_build_dir();
  if (dir.empty()) return;
  // The prefix has R: to Y: from its start (scripts/wine.sh): each is a link
  // to drives/<letter>, which is pointed at the fixture once the letter is
  // held by creating drives/<letter>.claimed (which fails when it exists, so
  // two tests never share a letter). Each test process starts its search at
  // a letter of its own, so a letter just given up is seldom taken at once.
  const std::string drives = wine_prefix(user) + "/drives/";
  constexpr int kLetters = 'y' - 'r' + 1;
  const int first = static_cast<int>(::getpid() % kLetters);
  for (int step = 0; step < kLetters; ++step) {
    const char letter = static_cast<char>('r' + (first + step) % kLetters);
    const std::string claim = drives + letter + ".claimed";
    const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return;
    }
    ::close(fd);
    const std::string link = drives + letter;
    const std::string fresh = link + ".new";
    ::unlink(fresh.c_str());
    if (::symlink(host_dir.c_str(), fresh.c_str()) != 0 ||
        ::rename(fresh.c_str(), link.c_str()) != 0) {
      ::unlink(claim.c_str());
      return;
    }
    link_ = link;
    claim_ = claim;
    letter_ = letter;
    return;
  }
}

WineDrive::~WineDrive() {
  if (link_.empty()) return;
  const std::string fresh = link_ + ".new";
  ::unlink(fresh.c_str());
  if (::symlink("empty", fresh.c_str()) == 0) ::rename(fresh.c_str(), link_.c_str());
  ::unlink(claim_.c_str());
}

PlainOptions wine_options(const std::string& exe, std::vector<std::string> args,
                          const std::string& cwd, WineUser user) {
  PlainOptions options;
  options.program = TARN_SOURCE_DIR "/scripts/wine.sh";
  options.args = std::move(args);
  options.args.insert(options.args.begin(), exe);
  if (as_other_user(user)) {
    const std::string id = std::to_string(kOrdinaryUser);
    options.args.insert(options.args.begin(), {"--reuid=" + id, "--regid=" + id, "--clear-groups",
                                               "--", options.program});
    options.program = "/usr/bin/setpriv";
    // The prefix's folder is that user's home.
    options.env["HOME"] = windows_build_dir() + "/wineprefix-user";
  }
  options.cwd = cwd;
  options.env["WINEPREFIX"] = wine_prefix(user);
  // The first run starts wine's server, which takes seconds on a busy machine.
  options.timeout = Millis(60000);
  return options;
}

}  // namespace harness
