#!/usr/bin/env bash
# Packs the Windows build into its release archive:
#   scripts/windows-archive.sh BUILD_DIR   ->  BUILD_DIR/tarn-suite-<version>-win64.zip
# holding the eight programs, the README and the manual pages as plain text
# (one folder, to be put on PATH). Prints the archive's path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="tarn-suite-$version-win64"
stage="$build/$name"
rm -rf "$stage" "$stage.zip"
mkdir -p "$stage"
for program in tarn/tarn tarnsetup/tarnsetup tarnupd/tarnupd scrubber/scrubber \
               automata/cyclic automata/vallbyc automata/vallby automata/torus; do
  cp "$build/$program.exe" "$stage/"
done
cp "$root/README.md" "$root/LICENSE" "$stage/"
# The pages as text, without the terminal's overstrikes for bold and underline.
for page in "$root"/man/*.1; do
  mandoc -T ascii "$page" | col -bx > "$stage/$(basename "$page" .1).txt"
done
(cd "$build" && cmake -E tar cf "$name.zip" --format=zip "$name")
rm -rf "$stage"
echo "$build/$name.zip"
