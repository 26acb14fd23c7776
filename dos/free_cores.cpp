/*
 * Takes the usable cores less the other runnable tasks, capped by the caller's limit, unless a
 * fixed count is stored, which skips the measuring.
 */
#include "dos/free_cores.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace dos {
namespace {

// 0 means measure; relaxed order is enough, as no other data depends on the count.
std::atomic<unsigned> g_fixed_threads{0};

// The cores this process may run on.
unsigned allowed_cores() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  // hardware_concurrency may give 0 when it cannot tell.
  return std::max(1u, std::thread::hardware_concurrency());
}

// Tasks runnable at this moment, this one included; 0 when unknown.
unsigned runnable_tasks() {
#ifdef __linux__
  std::FILE* file = std::fopen("/proc/loadavg", "re");
  if (file == nullptr) return 0;
  double one = 0, five = 0, fifteen = 0;
  unsigned running = 0, total = 0;
  const int got = std::fscanf(file, "%lf %lf %lf %u/%u", &one, &five, &fifteen, &running, &total);
  std::fclose(file);
  return got == 5 ? running : 0;
#else
  return 0;
#endif
}

}  // namespace

unsigned free_cores(unsigned at_most) {
  const unsigned most = std::max(1u, at_most);
  if (const unsigned fixed = g_fixed_threads.load(std::memory_order_relaxed); fixed != 0) {
    return std::min(fixed, most);
  }
  const unsigned cores = allowed_cores();
  const unsigned running = runnable_tasks();
  // 8 cores with 3 running leave 6, cut to 4 when at_most is 4; an unknown 0 leaves every core.
  const unsigned others = running > 0 ? running - 1 : 0;
  // Comparing first keeps the unsigned subtraction from wrapping.
  const unsigned free = cores > others ? cores - others : 1;
  return std::clamp(free, 1u, most);
}

void set_reading_threads(unsigned count) {
  g_fixed_threads.store(count, std::memory_order_relaxed);
}

}  // namespace dos
