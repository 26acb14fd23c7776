#!/usr/bin/env bash
# tarn's one-column plain listing of a directory of 100,000 files, written to
# /dev/null, against `ls -l` on the same directory in the same run.
# Usage: bench/list_vs_ls.sh [file-count]
# TARN_BIN names an already built (release) tarn; otherwise the release tree is built.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
count="${1:-100000}"
ensure_tools
tarn="$(tarn_binary)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
make_files "$work/files" "$count"
cd "$work/files"
# -k colour off, -1 one column, -p no pause: the plain listing as a user would redirect it.
hyperfine -N --warmup 2 --runs 10 --export-json "$work/times.json" \
  "$tarn -k1p" "ls -l" >/dev/null 2>&1 || hyperfine --warmup 2 --runs 10 \
  --export-json "$work/times.json" "$tarn -k1p >/dev/null" "ls -l >/dev/null" >/dev/null
t_tarn="$(median_of "$work/times.json" 1)"
t_ls="$(median_of "$work/times.json" 2)"
m_tarn="$(peak_kib "$tarn -k1p >/dev/null")"
m_ls="$(peak_kib "ls -l >/dev/null")"
printf 'files: %s\n' "$count"
printf 'median time  tarn -k1p: %.4f s   ls -l: %.4f s   ratio: %.2f\n' "$t_tarn" "$t_ls" \
  "$(echo "$t_tarn / $t_ls" | bc -l)"
printf 'peak memory  tarn -k1p: %s KiB   ls -l: %s KiB   ratio: %.2f\n' "$m_tarn" "$m_ls" \
  "$(echo "$m_tarn / $m_ls" | bc -l)"
