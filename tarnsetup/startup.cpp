#include "tarnsetup/startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "dos/host_file.h"
#include "dos/messages.h"
#include "screen/safe_text.h"
#include "settings/block.h"
#include "settings/exe_image.h"

namespace tarnsetup {

namespace {

constexpr int kStatusOutputFailed = 2;

int output_failed() {
  dos::report_system_error("Write error", errno);
  return kStatusOutputFailed;
}

// The file a save replaces: the named one, or what a symbolic link names.
std::string rewrite_target(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// Opens the file for reading and writing. A running lister cannot be opened
// for writing in place (ETXTBSY), but a save replaces it all the same, so it
// is opened for reading. Returns the descriptor, or -1 with errno.
int open_for_update(const Setup& setup) {
  const int fd = ::open(setup.file_path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0 || errno != ETXTBSY) return fd;
  return ::open(setup.file_path.c_str(), O_RDONLY | O_CLOEXEC);
}

// A save writes a new file beside the target and renames it over the target,
// so the folder must take new files. 0, or the error after its report, which
// names the folder (whose name may hold anything, so it is made safe for a
// terminal).
int check_folder_takes_files(const Setup& setup) {
  const std::string folder = dos::directory_of(setup.target_path);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return 0;
  const int error = errno;
  const std::string shown = ::isatty(STDERR_FILENO) ? screen::terminal_safe(folder) : folder;
  dos::report_system_error("Failure opening TARN.EXE: no new file can be made in " + shown, error);
  return error;
}

}  // namespace

int open_lister_file(Setup& setup) {
  if (!dos::write_standard_output("Opening and reading TARN.EXE\n")) return output_failed();
  setup.target_path = rewrite_target(setup.file_path);
  const int fd = open_for_update(setup);
  if (fd < 0) {
    dos::report_system_error("Failure opening TARN.EXE", errno);
    return 255;
  }
  dos::FdCloser closer(fd);
  if (check_folder_takes_files(setup) != 0) return 255;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    dos::report_system_error("Failure opening TARN.EXE", errno);
    return 255;
  }
  // A read-only file (no owner write permission) is refused whoever runs the
  // program: root's privileges do not make it writable.
  if ((st.st_mode & S_IWUSR) == 0) {
    dos::report_system_error("Failure opening TARN.EXE", EACCES);
    return 255;
  }
  setup.file_mode = st.st_mode & 07777;
  setup.file_uid = st.st_uid;
  setup.file_gid = st.st_gid;

  settings::ExeImage image;
  try {
    image = settings::read_exe_image(fd, settings::MAX_EXE_SIZE);
  } catch (const std::bad_alloc&) {
    dos::report_system_error("Failure allocating data buffer", ENOMEM);
    return 127;
  }
  switch (image.status) {
    case settings::ImageStatus::kTooLarge:
      if (!dos::write_standard_output("I can't handle a file of " + std::to_string(image.length) +
                                      " bytes.\n") ||
          !dos::write_standard_output("Perhaps it's time Brask rewrote this program.\n")) {
        return output_failed();
      }
      return 80;
    case settings::ImageStatus::kShortRead:
      dos::report_system_error("Failure reading TARN.EXE\n", image.error_number);
      return 81;
    case settings::ImageStatus::kNoMarker:
      if (!dos::write_standard_output("\n\nSorry, but I couldn't find my key in TARN.EXE!!\n")) {
        return output_failed();
      }
      return 85;
    case settings::ImageStatus::kOk:
      break;
  }
  setup.image = std::move(image.bytes);
  setup.body = image.body;
  return 0;
}

}  // namespace tarnsetup
