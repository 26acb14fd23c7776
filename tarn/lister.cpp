/*
 * Builds the run's starting state, copying the block's option words into the live ones.
 */
#include "tarn/lister.h"

namespace tarn {

Lister make_lister(const settings::SettingsBlock& block) {
  Lister lister;
  lister.settings = block;
  lister.options = block.options();
  lister.options2 = block.options2();
  return lister;
}

}  // namespace tarn
