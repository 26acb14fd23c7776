# Shared helpers of the whole-program benchmarks: tools, fixtures, peak memory.
set -euo pipefail
bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ensure_tools() {
  local missing=()
  command -v hyperfine >/dev/null || missing+=(hyperfine)
  [ -x /usr/bin/time ] || missing+=(time)
  if ((${#missing[@]})); then
    local sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# The tarn to measure: $TARN_BIN when given (made absolute, as the scripts
# change directory), else the release build.
tarn_binary() {
  if [ -n "${TARN_BIN:-}" ]; then
    realpath "$TARN_BIN"
  else
    echo "$("$bench_root/scripts/setup.sh" release)/tarn/tarn"
  fi
}

# Median peak resident set size in KiB of a shell command over 5 runs.
peak_kib() {
  local cmd="$1" values=()
  for _ in 1 2 3 4 5; do
    values+=("$(/usr/bin/time -f %M bash -c "$cmd" 2>&1 >/dev/null | tail -n 1)")
  done
  printf '%s\n' "${values[@]}" | sort -n | sed -n 3p
}

# Median wall time in seconds of a command from hyperfine's JSON export.
median_of() { grep -o '"median": *[0-9.e-]*' "$1" | sed -n "${2}p" | awk '{print $2}'; }

# Creates `count` files named f<i>.<ext> in `dir` with a spread of sizes.
make_files() {
  local dir="$1" count="$2"
  mkdir -p "$dir"
  (cd "$dir" && seq 1 "$count" | awk '{e[0]="txt";e[1]="c";e[2]="exe";e[3]="dat"; print "f" $1 "." e[$1%4]}' |
    xargs touch)
  (cd "$dir" && seq 1 7 "$count" | awk '{print "f" $1 "." (($1%4==1)?"c":($1%4==2)?"exe":($1%4==3)?"dat":"txt")}' |
    xargs truncate -s 4321)
}

# Wall seconds, CPU seconds (user + system) and peak memory in KiB of one run.
measure() {
  local start end usage user sys kib
  start=$EPOCHREALTIME
  usage="$(/usr/bin/time -f '%U %S %M' "$@" 2>&1 >/dev/null | tail -n 1)"
  end=$EPOCHREALTIME
  read -r user sys kib <<<"$usage"
  printf '%s %s %s\n' "$(echo "$end - $start" | bc -l)" "$(echo "$user + $sys" | bc -l)" "$kib"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Load that stands for a user's busy machine: BUSY=N starts N processes that
# each keep a core busy for the whole loop of runs (BUSY_SECONDS at most,
# default 1800, so that none outlives a killed benchmark); stop_busy ends them.
busy_pids=()
start_busy() {
  local n="${BUSY:-0}" i
  for ((i = 0; i < n; i++)); do
    timeout "${BUSY_SECONDS:-1800}" sh -c 'while :; do :; done' &
    busy_pids+=("$!")
  done
}
stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}
