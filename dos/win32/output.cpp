// The standard streams and error texts on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/host_dir.h"  // ESTALE where the C runtime has none
#include "dos/host_output.h"
#include "dos/win32/wide.h"

namespace dos {

namespace {

// A console shows UTF-16 whatever its code page: the text goes converted,
// so that a name beyond ASCII in a message reads as it is spelt. Each message
// is whole, so no character is cut between writes.
bool write_console(HANDLE console, std::string_view text) {
  const std::wstring wide = to_wide(text);
  for (size_t at = 0; at < wide.size();) {
    const DWORD count = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 8192));
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + at, count, &written, nullptr) || written == 0) {
      return false;
    }
    at += written;
  }
  return true;
}

}  // namespace

bool write_stream(StandardStream stream, std::string_view text) {
  const int fd = stream == StandardStream::kOutput ? 1 : 2;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    return write_console(handle, text);
  }
  // Binary: the text is UTF-8 with line feeds, and no carriage return is added.
  static const bool binary = [] {
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
    return true;
  }();
  (void)binary;
  while (!text.empty()) {
    const unsigned chunk =
        text.size() > 0x40000000u ? 0x40000000u : static_cast<unsigned>(text.size());
    const int written = _write(fd, text.data(), chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string host_error_text(int error_number) {
  // The numbers past the C runtime's own table, with the texts POSIX hosts give.
  switch (error_number) {
    case ELOOP:
      return "Too many levels of symbolic links";
    case ECANCELED:
      return "Operation canceled";
    case ESTALE:
      return "Stale file handle";
    case ENOTSUP:
    case EOPNOTSUPP:
      return "Operation not supported";
    default:
      return std::strerror(error_number);
  }
}

}  // namespace dos
