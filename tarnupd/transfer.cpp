#include "tarnupd/transfer.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <new>
#include <string_view>

#include "dos/host_file.h"
#include "dos/messages.h"
#include "dos/replace_file.h"
#include "settings/block.h"
#include "settings/exe_image.h"
#include "settings/locate.h"

namespace tarnupd {

namespace {

constexpr int kStatusOutputFailed = 2;

// Writes each text in turn; false after the report when standard output fails.
bool print(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    if (!dos::write_standard_output(text)) {
      dos::report_system_error("Write error", errno);
      return false;
    }
  }
  return true;
}

// The statuses and texts that differ between the two files.
struct ImageRole {
  int too_large;
  int short_read;
  int no_marker;
  int no_memory;
  std::string_view read_failure;
  std::string_view no_marker_text;
  std::string_view no_memory_text;
};

constexpr ImageRole kSourceRole{80,
                                81,
                                85,
                                127,
                                "Failure reading TARN.EXE\n",
                                "\n\nSorry, but I didn't find source key!!\n",
                                "Failure allocating source buffer"};
constexpr ImageRole kDestinationRole{96,
                                     97,
                                     101,
                                     126,
                                     "Failure reading TARNNEW.EXE\n",
                                     "\n\nSorry, but I didn't find destination key!!\n",
                                     "Failure allocating destination buffer"};

// Reads one file whole and finds its block; 0 or the exit status after the
// message.
int load(int fd, const ImageRole& role, std::vector<uint8_t>& bytes, std::size_t& body) {
  settings::ExeImage image;
  try {
    image = settings::read_exe_image(fd, settings::MAX_EXE_SIZE);
  } catch (const std::bad_alloc&) {
    dos::report_system_error(role.no_memory_text, ENOMEM);
    return role.no_memory;
  }
  switch (image.status) {
    case settings::ImageStatus::kTooLarge: {
      const std::string size_line =
          "I can't handle a file of " + std::to_string(image.length) + " bytes.\n";
      if (!print({size_line, "Perhaps it's time Brask rewrote this program.\n"})) {
        return kStatusOutputFailed;
      }
      return role.too_large;
    }
    case settings::ImageStatus::kShortRead:
      dos::report_system_error(role.read_failure, image.error_number);
      return role.short_read;
    case settings::ImageStatus::kNoMarker:
      return print({role.no_marker_text}) ? role.no_marker : kStatusOutputFailed;
    case settings::ImageStatus::kOk:
      break;
  }
  bytes = std::move(image.bytes);
  body = image.body;
  return 0;
}

// Without the old lister the new one simply takes its name, unless something
// that could not be opened still holds that name.
int rename_new_release(const Transfer& transfer) {
  if (!print({"I am unable to open TARN.EXE.\n", "On the assumption that it doesn't exist, I am\n",
              "renaming TARNNEW.EXE to TARN.EXE\n"})) {
    return kStatusOutputFailed;
  }
  if (const int error = dos::rename_no_replace(transfer.new_path, transfer.old_path)) {
    dos::report_system_error("Failure renaming TARNNEW.EXE", error);
  }
  return 255;
}

}  // namespace

int run_transfer(Transfer& transfer) {
  // A closed pipe on standard output is a failed write to report, not a death.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif

  if (!print({"This program reads your configuration data from TARN.EXE, and\n",
              "copies this data to the TARNNEW.EXE, which is a new version of TARN.\n",
              "It will then delete the old TARN and rename TARNNEW.EXE to TARN.EXE\n",
              "You will now have a new version of TARN, with your existing \n",
              "configurations intact.\n\n", "Opening and reading TARN.EXE\n"})) {
    return kStatusOutputFailed;
  }
  const int source_fd = dos::open_for_reading(transfer.old_path);
  if (source_fd < 0) return rename_new_release(transfer);
  dos::FdCloser source_closer(source_fd);

  if (!print({"Opening and reading TARNNEW.EXE\n"})) return kStatusOutputFailed;
  // The new release is opened once it is known that it may be written (a
  // running program is replaced all the same).
  const int destination_fd = dos::open_for_replacing(transfer.new_path);
  dos::FdCloser destination_closer(destination_fd);
  // A read-only new release is not written, whoever runs the program.
  bool read_only = false;
  if (destination_fd < 0 || !dos::file_look(destination_fd, transfer.destination_look, read_only) ||
      read_only) {
    return print({"I am unable to open TARNNEW.EXE\n", "Perhaps you already ran me once?\n"})
               ? 239
               : kStatusOutputFailed;
  }

  if (const int status = load(source_fd, kSourceRole, transfer.source, transfer.source_body)) {
    return status;
  }
  if (const int status =
          load(destination_fd, kDestinationRole, transfer.destination, transfer.destination_body)) {
    return status;
  }

  // Both are read whole: neither stays open while the old one is replaced
  // (Windows replaces no file that is open).
  source_closer.close();
  destination_closer.close();
  settings::carry_settings(transfer.source, transfer.source_body, transfer.destination,
                           transfer.destination_body);

  // The finished new release replaces the old lister in one rename, so that
  // there is never a moment without a lister; only then is the new name
  // removed.
  // A new release that cannot take the old one's name is reported as the
  // rename that failed, with the system's reason.
  // Unless the user has made the old lister read-only (or it is not theirs
  // to write): then it is kept, as a read-only file is not deleted.
  if (const int error = dos::may_replace(transfer.old_path)) {
    dos::report_system_error("Failure renaming TARNNEW.EXE", error);
    return 255;
  }
  if (const dos::ReplaceResult done =
          dos::replace_file(transfer.old_path, transfer.destination, transfer.destination_look);
      !done) {
    if (done.at_rename) {
      dos::report_system_error("Failure renaming TARNNEW.EXE", done.error);
      return 255;
    }
    dos::report_system_error("Failure updating TARNNEW.EXE", done.error);
    return 3;
  }
  (void)dos::remove_file(transfer.new_path);
  return 0;
}

}  // namespace tarnupd
