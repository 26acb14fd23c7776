// The host's side of standard output and standard error: whole writes to a
// descriptor, bytes unchanged, and the quiet end of a run whose reader has
// gone. Each host has its own backend (screen/posix/, screen/win32/).
#pragma once

#include <string>
#include <string_view>

namespace screen {

struct StreamWrite {
  enum class Status { Written, ReaderGone, Failed };
  Status status = Status::Written;
  std::string error;  // the host's text for the failure (Failed only)
};

// Writes all of `bytes` to the descriptor `fd`: partial and interrupted writes
// are resumed, a non-blocking descriptor is waited for, and no line ending is
// translated. ReaderGone when `fd` is a pipe whose reader has closed it.
StreamWrite write_stream(int fd, std::string_view bytes);

// Ends the process as a writer to a closed pipe ends on this host (by SIGPIPE
// on POSIX, as a pipeline expects). Returns where the host has no such end;
// the caller then ends with its own status.
void end_for_broken_pipe();

}  // namespace screen
