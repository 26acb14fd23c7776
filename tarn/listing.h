// The listing driver: what the lister does when neither help nor information
// was asked for.
#pragma once

#include "tarn/lister.h"

namespace tarn {

// Lists every group of file specs (the current directory when there
// are none). Returns when all are listed; ends the run on a failure.
void run_listing(Lister& lister);

}  // namespace tarn
