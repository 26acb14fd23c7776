#include "tarnsetup/startup.h"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "dos/host_file.h"
#include "dos/messages.h"
#include "screen/host_stream.h"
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

// A save writes a new file beside the target and renames it over the target,
// so the folder must take new files. 0, or the error after its report, which
// names the folder (whose name may hold anything, so it is made safe for a
// terminal).
int check_folder_takes_files(const Setup& setup) {
  const std::string folder = dos::directory_of(setup.target_path);
  const int error = dos::folder_takes_new_files(folder);
  if (error == 0) return 0;
  const std::string shown =
      screen::stream_is_terminal(STDERR_FILENO) ? screen::terminal_safe(folder) : folder;
  dos::report_system_error("Failure opening TARN.EXE: no new file can be made in " + shown, error);
  return error;
}

}  // namespace

int open_lister_file(Setup& setup) {
  if (!dos::write_standard_output("Opening and reading TARN.EXE\n")) return output_failed();
  // A save replaces the named file, or what a symbolic link names.
  setup.target_path = dos::real_file_path(setup.file_path);
  const int fd = dos::open_for_replacing(setup.file_path);
  if (fd < 0) {
    dos::report_system_error("Failure opening TARN.EXE", errno);
    return 255;
  }
  dos::FdCloser closer(fd);
  if (check_folder_takes_files(setup) != 0) return 255;
  bool read_only = false;
  if (!dos::file_look(fd, setup.file_look, read_only)) {
    dos::report_system_error("Failure opening TARN.EXE", errno);
    return 255;
  }
  // A read-only file is refused whoever runs the program: root's privileges
  // do not make it writable.
  if (read_only) {
    dos::report_system_error("Failure opening TARN.EXE", EACCES);
    return 255;
  }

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
