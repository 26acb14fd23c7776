// The standard streams and error texts on Windows.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "dos/host_dir.h"  // ESTALE where the C runtime has none
#include "dos/host_output.h"

namespace dos {

bool write_stream(StandardStream stream, std::string_view text) {
  const int fd = stream == StandardStream::kOutput ? 1 : 2;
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
