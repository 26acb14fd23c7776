/*
 * Turns a fuzzer's raw bytes into typed values and keeps one scratch directory for targets needing
 * real files. Reads share a cursor that moves only forward, so the order of calls decides which
 * bytes each value gets. The directory is built on first use and reused by later inputs in the
 * process.
 */
#include "fuzz/fuzz_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "dos/drives.h"

namespace fuzz {

void fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

uint8_t FuzzInput::byte() {
  return pos_ < size_ ? data_[pos_++] : 0;
}

uint16_t FuzzInput::word() {
  // Read in its own statement because the operands of | have no fixed order: bytes 34 12 give
  // 0x1234.
  const uint8_t low = byte();
  return static_cast<uint16_t>(low | (byte() << 8));
}

std::string FuzzInput::text() {
  std::string out;
  while (pos_ < size_ && data_[pos_] != 0) out.push_back(static_cast<char>(data_[pos_++]));
  if (pos_ < size_) ++pos_;  // the NUL
  return out;
}

std::string FuzzInput::rest() {
  // The cursor never passes size_, so this subtraction cannot wrap.
  std::string out(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
  pos_ = size_;
  return out;
}

// Empty arguments between NULs are kept, but a final NUL adds none: "a\0\0b\0" gives "a", "" and
// "b".
std::vector<std::string> split_arguments(std::string_view bytes) {
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= bytes.size()) {
    const size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) {
      if (start < bytes.size()) args.emplace_back(bytes.substr(start));
      break;
    }
    args.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

namespace {

std::string drive_root;

void remove_drive() {
  std::error_code ignored;
  std::filesystem::remove_all(drive_root, ignored);
}

void make_file(const std::string& path, std::string_view body) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) FUZZ_CHECK(fd >= 0);
  if (write(fd, body.data(), body.size()) != static_cast<ssize_t>(body.size())) std::abort();
  close(fd);
}

}  // namespace

const std::string& test_drive() {
  if (!drive_root.empty()) return drive_root;
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarn-fuzz-XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) std::abort();
  drive_root = templ;
  // Registered after drive_root is set, since the handler deletes whatever path that holds.
  std::atexit(remove_drive);
  for (const char* name : {"readme.txt", "a.c", "prog.exe", "run.bat", "Mixed.Case.Name",
                           ".profile", "noext", "long name with blanks.text", "x.bak"}) {
    make_file(drive_root + "/" + name, name);
  }
  // Parents come first: mkdir creates one level only.
  mkdir((drive_root + "/sub").c_str(), 0755);
  mkdir((drive_root + "/sub/deeper").c_str(), 0755);
  make_file(drive_root + "/sub/old.bak", "old");
  make_file(drive_root + "/sub/deeper/empty.tmp", "");
  return drive_root;
}

void use_test_drive() {
  const std::string& root = test_drive();
  // D: lies inside C:, so files under sub have two DOS names.
  dos::init_drives({{'C', root, "FUZZ"}, {'D', root + "/sub", ""}}, root);
}

}  // namespace fuzz
