#include "dos/slow_disk.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "dos/environment.h"

namespace dos {
namespace {

int configured_delay_ms() {
  const std::optional<std::string> text = get_environment("DOSREADDELAY");
  if (!text || text->empty()) return 0;
  char* end = nullptr;
  const long ms = std::strtol(text->c_str(), &end, 10);
  if (*end != '\0' || ms < 1 || ms > 10000) return 0;
  return static_cast<int>(ms);
}

}  // namespace

void emulate_slow_read() {
  // Read once: the emulated disk is the same for the whole run.
  static const int delay_ms = configured_delay_ms();
  if (delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
}

}  // namespace dos
