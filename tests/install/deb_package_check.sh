#!/usr/bin/env bash
# Builds the Debian package from a Release tree with CPack and checks it
# without installing it: its fields (dpkg-deb -f), its files (dpkg-deb -c),
# and, unpacked into a temporary folder (dpkg-deb -x), its programs: built
# without sanitizers, and the lister runs.
# Usage: deb_package_check.sh RELEASE_TREE "INSTALLED PROGRAMS"
set -euo pipefail
tree=$1
read -r -a programs <<<"$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack -G DEB --config "$tree/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one .deb: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarn-suite ] || fail "Package is '$(field Package)'"
[[ "$(field Version)" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" == *"Tarn Project"* ]] || fail "Maintainer is '$(field Maintainer)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
description=$(field Description)
[ "$(wc -l <<<"$description")" -gt 2 ] || fail "Description has no long text: $description"
# dpkg-shlibdeps found the libraries the programs link (the C++ runtime is
# linked into the release programs, so libc6 is the one every build needs).
for library in libc6; do
  [[ "$(field Depends)" == *"$library "* ]] || fail "Depends lacks $library: '$(field Depends)'"
done

expected=()
for program in "${programs[@]}"; do
  expected+=("usr/bin/$program" "usr/share/man/man1/$program.1.gz")
done
expected+=(usr/share/doc/tarn-suite/README.md usr/share/doc/tarn-suite/copyright)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$files" != "$wanted" ]; then
  fail "package files differ from the expected ones:"
  diff <(echo "$wanted") <(echo "$files") >&2 || true
fi
modes=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ && $6 ~ /^\.\/usr\/bin\// { print $1 }' | sort -u)
[ "$modes" = "-rwxr-xr-x" ] || fail "programs are not mode 755: $modes"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for program in "${programs[@]}"; do
  if readelf -d "$root/usr/bin/$program" | grep -q 'NEEDED.*\(asan\|ubsan\)'; then
    fail "$program is a sanitizer build"
  fi
  gzip -t "$root/usr/share/man/man1/$program.1.gz" || fail "$program.1.gz is not gzip"
done
if [[ " ${programs[*]} " == *" tarn "* ]]; then
  help=$(cd "$work" && setsid -w "$root/usr/bin/tarn" -? </dev/null) || fail "unpacked tarn -? failed"
  [[ "$help" == *"USAGE:  TARN <filespecs>"* ]] || fail "unpacked tarn -? shows no help: $help"
fi

copyright="$root/usr/share/doc/tarn-suite/copyright"
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "copyright is not in the machine-readable format"
grep -q '^License: MIT$' "$copyright" || fail "copyright names no licence"

((failures == 0)) && echo "package: $(basename "$deb"), $(field Depends)"
exit $((failures > 0))
