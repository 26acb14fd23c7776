#!/usr/bin/env bash
# Runs a Windows program under wine in the suite's own prefix, quietly:
#   scripts/wine.sh PROGRAM.exe ARGS...      (prefix: $WINEPREFIX, else build-windows/wineprefix)
#   scripts/wine.sh --prefix-only DIR        (creates the prefix DIR when missing, and stops)
# A new prefix is made once, without the browser and .NET add-ons wine would
# offer to download; besides wine's own drives (C:, and Z: = /) it has R: to
# Y: for the tests' fixtures (the unit tests take A: to Q: for drives that
# do not exist).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine learns its drive letters when its server starts; a letter added later
# stays unknown to the running server. So the prefix has the letters R: to Y:
# from the start, each a link to drives/<letter>, which is a link to the empty
# folder drives/empty until a test points it at its fixture (and holds the
# letter by the file drives/<letter>.claimed).
make_drive_letters() {
  local drives="$WINEPREFIX/drives" letter
  mkdir -p "$drives/empty"
  # Letters an earlier layout of the prefix gave the fixtures go.
  find "$WINEPREFIX/dosdevices" -maxdepth 1 -name '[d-q]:' -lname '../drives/*' -delete
  for letter in r s t u v w x y; do
    ln -sfn "../drives/$letter" "$WINEPREFIX/dosdevices/$letter:"
    ln -sfn empty "$drives/$letter"
    rm -f "$drives/$letter.claimed"
  done
}

make_prefix() {
  export WINEPREFIX="$1"
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$WINEPREFIX"
  # wine prints a note about its 32-bit half, which the suite does not use.
  wineboot --init >/dev/null 2>&1
  wineserver --wait
  make_drive_letters
}

if [ "${1:-}" = "--prefix-only" ]; then
  make_prefix "$2"
  # No test runs while the build does: letters a killed run held are freed,
  # and a server still running learns the letters when it starts again.
  make_drive_letters
  wineserver -k 2>/dev/null || true
  exit 0
fi
make_prefix "${WINEPREFIX:-$root/build-windows/wineprefix}"
exec wine "$@"
