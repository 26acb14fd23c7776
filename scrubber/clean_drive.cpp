#include "scrubber/clean_drive.h"

namespace scrubber {

bool clean_drive(Scrubber& state, std::string_view drive) {
  (void)state;
  (void)drive;
  return true;
}

}  // namespace scrubber
