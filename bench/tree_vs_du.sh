#!/usr/bin/env bash
# tarn's directory tree (option d, all files shown as the default settings
# do) over a generated tree of 100,000 files in 10,000 directories, against
# `du -s --apparent-size` on the same tree in the same run: wall time, CPU
# time and peak memory of both, medians over alternating runs.
# Usage: bench/tree_vs_du.sh [directories] [files-per-directory]
#   TARN_BIN=path/to/tarn   measure that build instead of the release build
#   RUNS=n                  runs of each (default 15)
#   BUSY=n                  n processes keep a core busy each during the runs
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
dirs="${1:-10000}"
per_dir="${2:-10}"
ensure_tools
tarn="$(tarn_binary)"
work="$(mktemp -d)"
trap 'stop_busy; rm -rf "$work"' EXIT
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
# Runs alternate, tarn then du, so that a change in the machine's load while
# the benchmark runs (the cores may be shared) weighs on both alike.
runs="${RUNS:-15}"
measure "$tarn" -dkp >/dev/null
measure du -s --apparent-size >/dev/null
: >"$work/tarn.txt"
: >"$work/du.txt"
start_busy
for ((i = 0; i < runs; i++)); do
  measure "$tarn" -dkp >>"$work/tarn.txt"
  measure du -s --apparent-size >>"$work/du.txt"
done
stop_busy
col() { awk -v c="$2" '{ print $c }' "$1" | median; }
t_tarn="$(col "$work/tarn.txt" 1)"
t_du="$(col "$work/du.txt" 1)"
cpu_tarn="$(col "$work/tarn.txt" 2)"
cpu_du="$(col "$work/du.txt" 2)"
m_tarn="$(col "$work/tarn.txt" 3)"
m_du="$(col "$work/du.txt" 3)"
printf 'directories: %s  files: %s  cores: %s  busy: %s  runs: %s  load average: %s\n' \
  "$(find . -type d | wc -l)" "$(find . -type f | wc -l)" "$(nproc)" "${BUSY:-0}" "$runs" \
  "$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')"
printf 'median wall   tarn -dkp: %.4f s   du -s: %.4f s   ratio: %.2f\n' "$t_tarn" "$t_du" \
  "$(echo "$t_tarn / $t_du" | bc -l)"
printf 'median CPU    tarn -dkp: %.4f s   du -s: %.4f s   ratio: %.2f\n' "$cpu_tarn" "$cpu_du" \
  "$(echo "$cpu_tarn / $cpu_du" | bc -l)"
printf 'peak memory   tarn -dkp: %s KiB   du -s: %s KiB   ratio: %.2f\n' "$m_tarn" "$m_du" \
  "$(echo "$m_tarn / $m_du" | bc -l)"
