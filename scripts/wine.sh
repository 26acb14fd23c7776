#!/usr/bin/env bash
# Runs a Windows program under wine in the suite's own prefix, quietly:
#   scripts/wine.sh PROGRAM.exe ARGS...      (prefix: $WINEPREFIX, else build-windows/wineprefix)
#   scripts/wine.sh --prefix-only DIR        (creates the prefix DIR when missing, and stops)
# A new prefix is made once, without the browser and .NET add-ons wine would
# offer to download, and its drives are wine's own (C: and Z: = /); tests add
# their fixture drives as links in DIR/dosdevices.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

make_prefix() {
  export WINEPREFIX="$1"
  if [ -f "$WINEPREFIX/system.reg" ]; then
    # Drives that tests mapped and could not unmap (a killed run) point at
    # folders that are gone: their letters are freed.
    find "$WINEPREFIX/dosdevices" -maxdepth 1 -name '[d-y]:' -xtype l -delete 2>/dev/null || true
    return 0
  fi
  mkdir -p "$WINEPREFIX"
  # wine prints a note about its 32-bit half, which the suite does not use.
  wineboot --init >/dev/null 2>&1
  wineserver --wait
}

if [ "${1:-}" = "--prefix-only" ]; then
  make_prefix "$2"
  exit 0
fi
make_prefix "${WINEPREFIX:-$root/build-windows/wineprefix}"
exec wine "$@"
