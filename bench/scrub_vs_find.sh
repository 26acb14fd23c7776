#!/usr/bin/env bash
# scrubber's walk over a generated tree of 100,000 files in 10,000
# directories with nothing to delete, against `find -xdev` selecting the same
# files (backup files and empty files; none here) in the same run: wall time
# and CPU time of both, medians over alternating runs. scrubber runs without
# a terminal and with /N, and DOSDELAY=0 leaves its timed pauses out, so only
# the walk is timed. As root both run as the ordinary user 65534.
# Usage: bench/scrub_vs_find.sh [directories] [files-per-directory]
#   SCRUBBER_BIN=path/to/scrubber   measure that build instead of the release build
#   RUNS=n                          runs of each (default 15)
#   BUSY=n                          n processes keep a core busy each during the runs
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
dirs="${1:-10000}"
per_dir="${2:-10}"
ensure_tools
scrubber="$(realpath "${SCRUBBER_BIN:-$("$bench_root/scripts/setup.sh" release scrubber)/scrubber/scrubber}")"
work="$(mktemp -d)"
trap 'stop_busy; rm -rf "$work"' EXIT
chmod 755 "$work"
tree="$work/tree"
mkdir -p "$tree"
# 100 top directories of 100 subdirectories each (for the default size); every
# subdirectory holds the files, none empty and none with a listed extension.
(cd "$tree" && awk -v n="$dirs" 'BEGIN { for (i = 0; i < n; i++) printf "d%03d/s%03d\n", i / 100, i % 100 }' |
  xargs mkdir -p)
(cd "$tree" && find . -mindepth 2 -type d |
  awk -v n="$per_dir" '{ for (f = 0; f < n; f++) print $0 "/f" f ".dat" }' | xargs truncate -s 100)
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$tree"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
runs="${RUNS:-15}"
# Wall seconds and CPU seconds (user + system) of one run.
measure() {
  local start end usage user sys
  start=$EPOCHREALTIME
  usage="$(/usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null </dev/null | tail -n 1)"
  end=$EPOCHREALTIME
  read -r user sys <<<"$usage"
  printf '%s %s\n' "$(echo "$end - $start" | bc -l)" "$(echo "$user + $sys" | bc -l)"
}
export tree scrubber
export AS_USER="${as_user[*]}"
# Functions cannot carry arrays: each run rebuilds its prefix from AS_USER.
run_scrubber() { DOSDELAY=0 DOSDRIVES="D=$tree" setsid -w $AS_USER "$scrubber" d: /n; }
run_find() { $AS_USER find "$tree" -xdev \( -type f -o -type l -xtype f \) \( -iname '*.bak' -o -type f -empty \) -print; }
export -f run_scrubber run_find
measure bash -c run_scrubber >/dev/null
measure bash -c run_find >/dev/null
: >"$work/scrubber.txt"
: >"$work/find.txt"
start_busy
for ((i = 0; i < runs; i++)); do
  measure bash -c run_scrubber >>"$work/scrubber.txt"
  measure bash -c run_find >>"$work/find.txt"
done
stop_busy
left="$(find "$tree" -type f | wc -l)"
col() { awk -v c="$2" '{ print $c }' "$1" | median; }
t_s="$(col "$work/scrubber.txt" 1)"
t_f="$(col "$work/find.txt" 1)"
c_s="$(col "$work/scrubber.txt" 2)"
c_f="$(col "$work/find.txt" 2)"
printf 'directories: %s  files: %s (after the runs: %s)  cores: %s  busy: %s  runs: %s  load average: %s\n' \
  "$(find "$tree" -type d | wc -l)" "$((dirs * per_dir))" "$left" "$(nproc)" "${BUSY:-0}" "$runs" \
  "$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')"
printf 'median wall   scrubber d: /n: %.4f s   find -xdev: %.4f s   ratio: %.2f\n' "$t_s" "$t_f" \
  "$(echo "$t_s / $t_f" | bc -l)"
printf 'median CPU    scrubber d: /n: %.4f s   find -xdev: %.4f s   ratio: %.2f\n' "$c_s" "$c_f" \
  "$(echo "$c_s / $c_f" | bc -l)"
