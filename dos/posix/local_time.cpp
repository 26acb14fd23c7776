#include "dos/local_time.h"

namespace dos {

bool to_local_time(std::time_t when, std::tm& out) {
  // localtime_r fails only for times whose year does not fit an int.
  return localtime_r(&when, &out) != nullptr;
}

}  // namespace dos
