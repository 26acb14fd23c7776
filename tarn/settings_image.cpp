#include "tarn/settings_image.h"

#include "settings/defaults.h"

namespace tarn {

namespace {

// Writable and initialised, so it lies in .data with its values in the file,
// and the marker's first occurrence in the executable is this block: the
// defaults carry no marker, and no other code of the lister holds it.
[[gnu::used]] constinit settings::SettingsBlock g_settings_block =
    settings::with_marker(settings::default_settings());

}  // namespace

settings::SettingsBlock& settings_image() {
  return g_settings_block;
}

}  // namespace tarn
