#!/usr/bin/env bash
# Sets up and builds the suite, then runs tarn on the current directory.
# Extra arguments go to tarn.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$("$root/scripts/setup.sh" release tarn)"
exec "$dir/tarn/tarn" "$@"
