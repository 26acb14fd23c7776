// tarnupd: carries the settings of the lister in use (./tarn) into a new
// release (./tarnnew), which then takes the lister's name.
#include "tarnupd/transfer.h"

int main() {
  tarnupd::Transfer transfer;
  return tarnupd::run_transfer(transfer);
}
