#include "dos/local_time.h"

namespace dos {

bool to_local_time(std::time_t when, std::tm& out) {
  // The C runtime's conversion takes each date's own daylight saving rule;
  // it refuses times before 1970 and after 3000, outside the packed range.
  return localtime_s(&out, &when) == 0;
}

}  // namespace dos
