#!/usr/bin/env bash
# The Windows release archive: unpacked into a fresh folder it holds the
# eight programs, the README, the licence and the eight manual pages as text,
# and its tarn.exe answers -? under wine.
#   tests/install/windows_archive_check.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "$1" && pwd)"
archive="$(ls "$build"/tarn-suite-*-win64.zip)"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$archive")
folder="$unpacked/$(basename "$archive" .zip)"
expected=(LICENSE README.md)
for program in tarn tarnsetup tarnupd scrubber cyclic vallbyc vallby torus; do
  expected+=("$program.exe" "$program.txt")
done
got="$(cd "$folder" && ls | sort)"
want="$(printf '%s\n' "${expected[@]}" | sort)"
if [ "$got" != "$want" ]; then
  echo "archive holds:"; echo "$got"; echo "expected:"; echo "$want"
  exit 1
fi
grep -q "^     tarn - colour directory lister" "$folder/tarn.txt" || { echo "tarn.txt is no manual page"; exit 1; }
if grep -q $'\b' "$folder"/*.txt; then echo "overstrikes left in the pages"; exit 1; fi
help="$(cd "$folder" && "$root/scripts/wine.sh" tarn.exe -? -p)"
grep -q "^USAGE:  TARN <filespecs> -options or /options !<exclusions>" <<<"$help" ||
  { echo "tarn.exe -? said:"; echo "$help"; exit 1; }
echo "archive $(basename "$archive"): ${#expected[@]} files, tarn.exe -? answers"
