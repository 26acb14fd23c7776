// The environment on Windows, read wide: the narrow block holds the values in
// the ANSI code page, which loses what it cannot spell (a path's letters).
#include <windows.h>

#include "dos/host_environment.h"
#include "dos/win32/wide.h"

namespace dos {

std::optional<std::string> host_environment(const std::string& name) {
  const std::wstring wide_name = to_wide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD got =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (got == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();  // set to the empty text
    }
    if (got < value.size()) {
      value.resize(got);
      return to_utf8(value);
    }
    value.resize(got);  // the size it needs, its NUL included
  }
}

}  // namespace dos
