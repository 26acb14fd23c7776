/*
 * Applies the settings operations to one run's Setup. The stored counts are not refreshed by
 * loading, so count again after it.
 */
#include "tarnsetup/setup_state.h"

namespace tarnsetup {

void load_settings(Setup& setup) {
  setup.work = load_settings(setup.image, setup.body);
}

void count_extensions(Setup& setup) {
  const ExtensionCount count = count_extensions(setup.work);
  setup.last_ext = count.last_ext;
  setup.last_ext_row = count.last_ext_row;
}

bool settings_changed(const Setup& setup) {
  return settings_changed(setup.work, setup.image, setup.body);
}

}  // namespace tarnsetup
