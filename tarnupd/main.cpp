// tarnupd: carries the settings of the lister in use (./tarn) into a new
// release (./tarnnew), which then takes the lister's name.
#include "dos/standard_options.h"
#include "tarnupd/transfer.h"
#include "tarnupd/usage.h"

int main(int argc, char** argv) {
  if (const auto asked = dos::standard_option(argc, argv); asked != dos::StandardOption::None) {
    return dos::answer_standard_option(asked, "tarnupd", tarnupd::kUsage);
  }
  tarnupd::Transfer transfer;
  return tarnupd::run_transfer(transfer);
}
