/*
 * Turns percentages from the environment into scaled waits. Each is parsed on the first call of
 * its function and kept in a static, so later changes to the environment have no effect.
 */
#include "screen/timings.h"

#include <algorithm>
#include <cstdlib>

namespace screen {
namespace {

// A percentage from the environment; 100 when unset or not a number from 0 up.
long long percent_from(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return 100;
  char* end = nullptr;
  const long long parsed = std::strtoll(value, &end, 10);
  // strtoll stops at the first character it cannot use, so "50x" counts as unset.
  return (*end == '\0' && parsed >= 0) ? parsed : 100;
}

}  // namespace

std::chrono::milliseconds scaled_delay(std::chrono::milliseconds delay) {
  static const long long percent = percent_from("DOSDELAY");
  return std::chrono::milliseconds(delay.count() * percent / 100);
}

std::chrono::milliseconds terminal_wait(std::chrono::milliseconds wait) {
  static const long long percent = percent_from("DOSTERMWAIT");
  return std::chrono::milliseconds(std::max<long long>(1, wait.count() * percent / 100));
}

}  // namespace screen
