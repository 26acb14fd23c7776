// A shell's part in a Windows console, for the tests: runs the command line
// that follows its own name in this console, as a shell runs a program, and
// then writes one line
//   status=N input=XXXX/XXXX output=XXXX/XXXX
// with the program's exit status and the console's input and output modes
// before/after it, so that a test can read whether the program gave the
// console back as it found it. A Ctrl-C or Ctrl-Break while the program runs
// is the program's: this process only goes on.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL WINAPI keep_running(DWORD) {
  return TRUE;
}

// The command line after the first word (this program's name, quoted or not).
std::wstring command_after_own_name() {
  std::wstring line = GetCommandLineW();
  size_t at = 0;
  if (!line.empty() && line[0] == L'"') {
    at = line.find(L'"', 1);
    at = at == std::wstring::npos ? line.size() : at + 1;
  } else {
    while (at < line.size() && line[at] != L' ' && line[at] != L'\t') ++at;
  }
  while (at < line.size() && (line[at] == L' ' || line[at] == L'\t')) ++at;
  return line.substr(at);
}

HANDLE console(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

int main() {
  const HANDLE in = console(L"CONIN$");
  const HANDLE out = console(L"CONOUT$");
  DWORD in_before = 0, out_before = 0;
  if (!GetConsoleMode(in, &in_before) || !GetConsoleMode(out, &out_before)) {
    std::fprintf(stderr, "console_shell: no console\n");
    return 2;
  }
  SetConsoleCtrlHandler(keep_running, TRUE);
  std::wstring command = command_after_own_name();
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &child)) {
    std::fprintf(stderr, "console_shell: cannot run the command (error %lu)\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  DWORD in_after = 0, out_after = 0;
  GetConsoleMode(in, &in_after);
  GetConsoleMode(out, &out_after);
  char report[128];
  const int n =
      std::snprintf(report, sizeof report, "status=%lu input=%04lX/%04lX output=%04lX/%04lX\r\n",
                    status, in_before, in_after, out_before, out_after);
  DWORD written = 0;
  WriteConsoleA(out, report, static_cast<DWORD>(n), &written, nullptr);
  return 0;
}
