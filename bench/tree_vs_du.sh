#!/usr/bin/env bash
# tarn's directory tree (option d, all files shown) over a generated tree of
# 100,000 files in 10,000 directories, against `du -s --apparent-size` on the
# same tree in the same run.
# Usage: bench/tree_vs_du.sh [directories] [files-per-directory]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
dirs="${1:-10000}"
per_dir="${2:-10}"
ensure_tools
build="$("$bench_root/scripts/setup.sh" release)"
tarn="$build/tarn/tarn"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree"
# Top directories of 100 subdirectories each, every subdirectory holding the files.
(cd "$tree" && awk -v n="$dirs" 'BEGIN { for (i = 0; i < n; i++) printf "d%03d/s%03d\n", i / 100, i % 100 }' |
  xargs mkdir -p)
(cd "$tree" && find . -mindepth 2 -type d | while read -r d; do
  for ((f = 0; f < per_dir; f++)); do echo "$d/f$f.dat"; done
done | xargs touch)
(cd "$tree" && find . -name 'f1.dat' | xargs truncate -s 5000)
cd "$tree"
hyperfine -N --warmup 1 --runs 10 --export-json "$work/times.json" \
  "$tarn -dkp" "du -s --apparent-size" >/dev/null 2>&1 || hyperfine --warmup 1 --runs 10 \
  --export-json "$work/times.json" "$tarn -dkp >/dev/null" "du -s --apparent-size >/dev/null" >/dev/null
t_tarn="$(median_of "$work/times.json" 1)"
t_du="$(median_of "$work/times.json" 2)"
m_tarn="$(peak_kib "$tarn -dkp >/dev/null")"
m_du="$(peak_kib "du -s --apparent-size >/dev/null")"
printf 'directories: %s  files: %s\n' "$(find . -type d | wc -l)" "$(find . -type f | wc -l)"
printf 'median time  tarn -dkp: %.4f s   du -s: %.4f s   ratio: %.2f\n' "$t_tarn" "$t_du" \
  "$(echo "$t_tarn / $t_du" | bc -l)"
printf 'peak memory  tarn -dkp: %s KiB   du -s: %s KiB   ratio: %.2f\n' "$m_tarn" "$m_du" \
  "$(echo "$m_tarn / $m_du" | bc -l)"
