#!/usr/bin/env bash
# tarn's directory tree (option d, all files shown as the default settings
# do) over a generated tree of 100,000 files in 10,000 directories, against
# `du -s --apparent-size` on the same tree in the same run: wall time, CPU
# time and peak memory of both.
# Usage: bench/tree_vs_du.sh [directories] [files-per-directory]
#   TARN_BIN=path/to/tarn   measure that build instead of the release build
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
dirs="${1:-10000}"
per_dir="${2:-10}"
ensure_tools
tarn="${TARN_BIN:-$("$bench_root/scripts/setup.sh" release)/tarn/tarn}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree"
# 100 top directories of 100 subdirectories each (for the default size); every
# subdirectory holds the files, one in ten of them 5,000 bytes, the rest empty.
(cd "$tree" && awk -v n="$dirs" 'BEGIN { for (i = 0; i < n; i++) printf "d%03d/s%03d\n", i / 100, i % 100 }' |
  xargs mkdir -p)
(cd "$tree" && find . -mindepth 2 -type d |
  awk -v n="$per_dir" '{ for (f = 0; f < n; f++) print $0 "/f" f ".dat" }' | xargs touch)
(cd "$tree" && find . -name 'f1.dat' | xargs truncate -s 5000)
cd "$tree"
# The lister reads its environment variable for options: none here. -k plain
# output, -p no pauses.
unset TARN
tarn_cmd="$tarn -dkp"
du_cmd="du -s --apparent-size"
hyperfine -N --warmup 2 --runs 15 --export-json "$work/times.json" "$tarn_cmd" "$du_cmd" \
  >/dev/null 2>&1 || hyperfine --warmup 2 --runs 15 --export-json "$work/times.json" \
  "$tarn_cmd >/dev/null" "$du_cmd >/dev/null" >/dev/null
t_tarn="$(median_of "$work/times.json" 1)"
t_du="$(median_of "$work/times.json" 2)"
field() { grep -o "\"$2\": *[0-9.e-]*" "$1" | sed -n "${3}p" | awk '{print $2}'; }
cpu_tarn="$(echo "$(field "$work/times.json" user 1) + $(field "$work/times.json" system 1)" | bc -l)"
cpu_du="$(echo "$(field "$work/times.json" user 2) + $(field "$work/times.json" system 2)" | bc -l)"
m_tarn="$(peak_kib "$tarn_cmd >/dev/null")"
m_du="$(peak_kib "$du_cmd >/dev/null")"
printf 'directories: %s  files: %s  cores: %s  load average: %s\n' \
  "$(find . -type d | wc -l)" "$(find . -type f | wc -l)" "$(nproc)" \
  "$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')"
printf 'median time  tarn -dkp: %.4f s   du -s: %.4f s   ratio: %.2f\n' "$t_tarn" "$t_du" \
  "$(echo "$t_tarn / $t_du" | bc -l)"
printf 'mean CPU     tarn -dkp: %.4f s   du -s: %.4f s   ratio: %.2f\n' "$cpu_tarn" "$cpu_du" \
  "$(echo "$cpu_tarn / $cpu_du" | bc -l)"
printf 'peak memory  tarn -dkp: %s KiB   du -s: %s KiB   ratio: %.2f\n' "$m_tarn" "$m_du" \
  "$(echo "$m_tarn / $m_du" | bc -l)"
