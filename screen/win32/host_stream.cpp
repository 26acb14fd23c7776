#include "screen/host_stream.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>

#include "screen/win32/utf8_text.h"

namespace screen {
namespace {

// Text written through the C library (a message on standard error) gets no
// CR before its line feeds either: every stream carries the same bytes as on
// POSIX. Set once, before main, for the whole process.
[[maybe_unused]] const bool kStreamsBinary = [] {
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  return true;
}();

std::string system_message(DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 ? std::string(text, length) : "Error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return message;
}

StreamWrite failure(DWORD error) {
  if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA) {
    return {StreamWrite::Status::ReaderGone, {}};
  }
  return {StreamWrite::Status::Failed, system_message(error)};
}

// A console shows UTF-16, whatever its code page: the UTF-8 text is converted,
// so that the console's settings are never changed.
StreamWrite write_console(HANDLE handle, std::string_view bytes) {
  // A character cut off by the last write to the same console handle.
  static std::map<HANDLE, std::string> held_by_handle;
  std::string& held = held_by_handle[handle];
  std::string text = held + std::string(bytes);
  const size_t whole = whole_characters(text);
  held = text.substr(whole);
  text.resize(whole);
  if (text.empty()) return {};
  const std::wstring wide = to_utf16(text);
  // Old consoles refuse very long writes: a few thousand characters at a time.
  constexpr size_t kChunk = 8192;
  for (size_t at = 0; at < wide.size();) {
    const DWORD count = static_cast<DWORD>(std::min(kChunk, wide.size() - at));
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + at, count, &written, nullptr) || written == 0) {
      return failure(GetLastError());
    }
    at += written;
  }
  return {};
}

}  // namespace

StreamWrite write_stream(int fd, std::string_view bytes) {
  // The handle itself: the C library would add a CR before every line feed of
  // a descriptor in text mode.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return failure(ERROR_INVALID_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return write_console(handle, bytes);
  while (!bytes.empty()) {
    const DWORD count = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), count, &written, nullptr)) return failure(GetLastError());
    if (written == 0) return failure(ERROR_WRITE_FAULT);
    bytes.remove_prefix(written);
  }
  return {};
}

bool stream_is_terminal(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// Windows has no signal for a closed pipe: the writer ends with its status.
void end_for_broken_pipe() {}

}  // namespace screen
