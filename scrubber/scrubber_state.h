// The run of `scrubber`: its settings from the command line and the state
// that runs on across drives. One struct, made in main, so that a test can
// build a fresh one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scrubber {

struct RunSettings {
  std::vector<std::string> drive_list;      // "C:", upper case, command-line order
  std::vector<std::string> extension_list;  // upper case, "BAK" appended unless keep_bak
  bool ask_permission = false;              // /P
  bool delete_read_only = false;            // /R
  bool skip_confirmation = false;           // /N
  bool keep_zero_byte = false;              // /Z
  bool keep_bak = false;                    // /B
};

struct Scrubber {
  RunSettings settings;
  // The current drive's directory at start ("C:\\HOME\\ME"), restored at the end;
  // nullopt when the working directory lies on no drive.
  std::optional<std::string> saved_directory;
  // 64-bit: today's drives hold more files and bytes than 32 bits count.
  int64_t files_deleted = 0;
  int64_t bytes_recovered = 0;
  int list_row = 0;  // row of the list window the next result line uses (0..11)
  // Nobody can answer a question without a terminal: the confirmation and the
  // per-file questions then answer No.
  bool has_terminal = true;
};

}  // namespace scrubber
