#!/usr/bin/env bash
# Checks every manual page: clean under mandoc's linter at its strictest level
# (cross references resolved against the pages themselves), the sections a
# user looks for present, and EXIT STATUS listing exactly the statuses the
# program can end with.
# Usage: man_pages_check.sh MAN_SOURCE_DIR
set -euo pipefail
source_dir=$1

# Every status each program can end with. Ctrl-C ends the programs that use
# the screen with 255; a failed write to standard output ends the lister
# family with 2; the demos end with 1 when there is no terminal to draw on.
declare -A statuses=(
  [tarn]="0 1 2 255"
  [tarnsetup]="0 2 3 80 81 85 127 255"
  [tarnupd]="0 2 3 80 81 85 96 97 101 126 127 239 255"
  [scrubber]="0 255"
  [cyclic]="1 255"
  [torus]="0 1 255"
  [vallby]="0 1 255"
  [vallbyc]="0 1 255"
)
common_sections=(NAME SYNOPSIS DESCRIPTION ENVIRONMENT "EXIT STATUS" EXAMPLES)
declare -A extra_sections=([tarnsetup]=FILES [tarnupd]=FILES [scrubber]=WARNING)

manpath=$(mktemp -d)
trap 'rm -rf "$manpath"' EXIT
mkdir "$manpath/man1"
cp "$source_dir"/*.1 "$manpath/man1/"
makewhatis "$manpath"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

pages=("$source_dir"/*.1)
for page in "${pages[@]}"; do
  name=$(basename "$page" .1)
  if ! lint=$(mandoc -Tlint -W style -M "$manpath" "$page" 2>&1) || [ -n "$lint" ]; then
    fail "$name.1 is not clean under mandoc -Tlint:"$'\n'"$lint"
  fi

  grep -qx "\.Nm $name" "$page" || fail "$name.1 does not name $name"
  sections=$(sed -n 's/^\.Sh //p' "$page")
  wanted=("${common_sections[@]}")
  [ -n "${extra_sections[$name]:-}" ] && wanted+=("${extra_sections[$name]}")
  for section in "${wanted[@]}"; do
    grep -qx "$section" <<<"$sections" || fail "$name.1 has no $section section"
  done

  # Every program answers --help and --version alone; its synopsis says so.
  synopsis=$(sed -n '/^\.Sh SYNOPSIS$/,/^\.Sh /p' "$page")
  for option in help version; do
    grep -qx "\.Fl -$option" <<<"$synopsis" || fail "$name.1 has no --$option in its SYNOPSIS"
  done

  if [ -z "${statuses[$name]:-}" ]; then
    fail "$name.1 is the page of no program of the suite"
    continue
  fi
  # The tags of the list in EXIT STATUS, up to the next section.
  listed=$(sed -n '/^\.Sh EXIT STATUS$/,/^\.Sh /s/^\.It \([0-9][0-9]*\)$/\1/p' "$page" | sort -n | xargs)
  expected=$(tr ' ' '\n' <<<"${statuses[$name]}" | sort -n | xargs)
  [ "$listed" = "$expected" ] || fail "$name.1 lists exit statuses '$listed', the program has '$expected'"
done

for name in "${!statuses[@]}"; do
  [ -f "$source_dir/$name.1" ] || fail "$name has no manual page"
done

((failures == 0)) && echo "manual pages: ${#pages[@]} clean, with every exit status"
exit $((failures > 0))
