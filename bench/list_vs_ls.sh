#!/usr/bin/env bash
# tarn's one-column plain listing of a directory of 100,000 files, written to
# /dev/null, against `ls -l` on the same directory in the same run, the two
# alternating; medians of wall time, CPU time and peak memory.
# Usage: bench/list_vs_ls.sh [file-count]
# TARN_BIN names an already built (release) tarn; otherwise the release tree is built.
# RUNS=n runs of each (default 15).
# BUSY=n: n processes keep a core busy each during the runs.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
count="${1:-100000}"
ensure_tools
tarn="$(tarn_binary)"
work="$(mktemp -d)"
trap 'stop_busy; rm -rf "$work"' EXIT
make_files "$work/files" "$count"
cd "$work/files"
# -k colour off, -1 one column, -p no pause: the plain listing as a user would redirect it.
# Runs alternate, tarn then ls, so that a change in the machine's load while
# the benchmark runs (the cores may be shared) weighs on both alike.
runs="${RUNS:-15}"
measure "$tarn" -k1p >/dev/null
measure ls -l >/dev/null
: >"$work/tarn.txt"
: >"$work/ls.txt"
start_busy
for ((i = 0; i < runs; i++)); do
  measure "$tarn" -k1p >>"$work/tarn.txt"
  measure ls -l >>"$work/ls.txt"
done
stop_busy
col() { awk -v c="$2" '{ print $c }' "$1" | median; }
t_tarn="$(col "$work/tarn.txt" 1)"
t_ls="$(col "$work/ls.txt" 1)"
cpu_tarn="$(col "$work/tarn.txt" 2)"
cpu_ls="$(col "$work/ls.txt" 2)"
m_tarn="$(col "$work/tarn.txt" 3)"
m_ls="$(col "$work/ls.txt" 3)"
printf 'files: %s  cores: %s  busy: %s  runs: %s  load average: %s\n' "$count" "$(nproc)" "${BUSY:-0}" "$runs" \
  "$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')"
printf 'median wall  tarn -k1p: %.4f s   ls -l: %.4f s   ratio: %.2f\n' "$t_tarn" "$t_ls" \
  "$(echo "$t_tarn / $t_ls" | bc -l)"
printf 'median CPU   tarn -k1p: %.4f s   ls -l: %.4f s   ratio: %.2f\n' "$cpu_tarn" "$cpu_ls" \
  "$(echo "$cpu_tarn / $cpu_ls" | bc -l)"
printf 'peak memory  tarn -k1p: %s KiB   ls -l: %s KiB   ratio: %.2f\n' "$m_tarn" "$m_ls" \
  "$(echo "$m_tarn / $m_ls" | bc -l)"
