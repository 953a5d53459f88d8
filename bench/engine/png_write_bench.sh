#!/usr/bin/env bash
# Writing the headless demo's screenshots as PNG files, on one core: the demo is run once for
# its pictures, then png_write_bench writes all of them again and again. Given a second build
# (an older commit's, with this bench built in it), both write the same pictures in turn,
# ROUNDS times (default 5), and the figures are printed as ranges side by side. CORE picks the
# core (default 0); PIN=0 runs unpinned. The files go to /dev/shm where it exists, so that a
# busy disk does not blur the encoder's figures.
# Usage: bench/engine/png_write_bench.sh [BUILD_DIR] [BASELINE_BUILD_DIR]   (build/release, none)
set -euo pipefail
build=${1:-build/release}
baseline=${2:-}
rounds=${ROUNDS:-5}
[ -n "$baseline" ] || rounds=1
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
pin=()
[ "${PIN:-1}" = 0 ] || ! command -v taskset >/dev/null || pin=(taskset -c "${CORE:-0}")
for dir in "$build" $baseline; do
  [ -x "$dir/bench/engine/png_write_bench" ] || { echo "no $dir/bench/engine/png_write_bench" >&2; exit 2; }
done

XDG_DATA_HOME="$save/data" "$build/game/midnight-ward" --headless --data "$build/content/out" \
  --seed 7 --script content/demo/attempt.script --shots "$save/shots" >/dev/null 2>&1
echo "$(ls "$save/shots" | wc -l) pictures of the demo, $(du -cb "$save/shots"/*.png | tail -1 | cut -f1) bytes as the build wrote them"

scratch=${TMPDIR:-/tmp}
[ ! -d /dev/shm ] || scratch=/dev/shm
# run BUILD OUT: one round, appending "WALL_MS CPU_MS FILE_BYTES" (all pictures written once)
# to OUT.
run() {
  TMPDIR=$scratch "${pin[@]}" "$1/bench/engine/png_write_bench" "$save/shots" \
    --benchmark_filter='^write/all$' --benchmark_min_time="${MIN_TIME:-1}" \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 == "\"write/all\"" {print $3, $4, $(NF - 1)}' >>"$2"
}
for _ in $(seq "$rounds"); do
  run "$build" "$save/new"
  [ -z "$baseline" ] || run "$baseline" "$save/old"
done

range() { # range FILE COLUMN
  awk -v c="$2" '{v = $c; if (NR == 1 || v < lo) lo = v; if (NR == 1 || v > hi) hi = v}
       END {if (lo == hi) printf "%.4g", lo; else printf "%.4g..%.4g", lo, hi}' "$1"
}
show() { # show LABEL COLUMN
  if [ -n "$baseline" ]; then
    printf '%-40s %-18s baseline %s\n' "$1" "$(range "$save/new" "$2")" "$(range "$save/old" "$2")"
  else
    printf '%-40s %s\n' "$1" "$(range "$save/new" "$2")"
  fi
}
show "all pictures written once: wall ms" 1
show "all pictures written once: CPU ms" 2
show "their files: bytes" 3
