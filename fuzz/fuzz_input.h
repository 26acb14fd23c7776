// What the fuzz targets share: the input bytes taken apart, and one small
// directory on disk for the targets that read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Ends the run with the failed condition and its place when `condition` is
// false: the fuzzer then keeps the input as a crash.
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : fuzz::fail(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] void fail(const char* condition, const char* file, int line);

// The input bytes, read front to back; past the end every read gives zero or
// an empty text.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte();
  uint16_t word();
  // The bytes up to the next NUL (not included) or the end.
  std::string text();
  // Every byte left.
  std::string rest();
  bool empty() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The input split at NUL bytes, as a command line's arguments are split.
std::vector<std::string> split_arguments(std::string_view bytes);

// A small directory made once per process and removed at its exit: files
// of several name shapes and a subdirectory, the host directory of drive C:
// (drive D: is its subdirectory "sub"). Returns its host path.
const std::string& test_drive();

// Maps C: and D: onto the test drive and makes C:\ current.
void use_test_drive();

}  // namespace fuzz
