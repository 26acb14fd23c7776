#!/usr/bin/env bash
# Fails when a layer (screen/, dos/, settings/), its backend folders included,
# includes a header from any folder of ours but its own: the layers never
# depend on a program, and none of them on another. Usage: scripts/check_layers.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
status=0
for layer in screen dos settings; do
  while IFS= read -r hit; do
    echo "layer $layer includes another folder's header: $hit" >&2
    status=1
  done < <(grep -rHnE --include='*.h' --include='*.cpp' \
             '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' "$root/$layer" 2>/dev/null \
           | grep -vE "#[[:space:]]*include[[:space:]]*\"$layer/" || true)
done
exit "$status"
