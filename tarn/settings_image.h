// The lister's settings block as compiled into its executable. The setup and
// transfer programs find it in the file by its marker and rewrite it there.
#pragma once

#include "settings/block.h"

namespace tarn {

// The block in the program's initialised data: the run's starting settings.
settings::SettingsBlock& settings_image();

}  // namespace tarn
