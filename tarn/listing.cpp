#include "tarn/listing.h"

namespace tarn {

void run_listing(Lister& lister) {
  // FIXME: the listing driver (default specification, ordering, grouping,
  // executables-only patterns, file listing and tree) is not written yet; a
  // run without help or information shows its banner and ends.
  (void)lister;
}

}  // namespace tarn
