#!/usr/bin/env bash
# How fast the autopilot (and the headless demo, at the end) plays stage 1 headless on one core: game seconds per wall second,
# with headless runs drawing only the frames asked for (the default) and, as the baseline,
# with every frame drawn (a --screenshot run keeps each frame as a possible last picture).
# Given a second build (an older commit's, say), every figure is measured for both in turn,
# ROUNDS times (default 3), and printed as the range over the rounds, side by side. CORE
# picks the core (default 0); PIN=0 runs everything unpinned. The demo is also measured
# unpinned, where its screenshots are written beside the run on another core.
# Usage: bench/autopilot/autopilot_speed.sh [BUILD_DIR] [ATTEMPTS] [BASELINE_BUILD_DIR]
#        (build/release, 20, none)
set -euo pipefail
build=${1:-build/release}
attempts=${2:-20}
baseline=${3:-}
rounds=${ROUNDS:-3}
[ -n "$baseline" ] || rounds=1
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
pin=()
[ "${PIN:-1}" = 0 ] || ! command -v taskset >/dev/null || pin=(taskset -c "${CORE:-0}")
script=content/demo/attempt.script
demo_frames=$(grep -v '^#' "$script" | awk 'NF && $1 ~ /^\+/ {f += substr($1, 2)} NF && $1 ~ /^[0-9]+$/ {f = $1} END {print f}')

# timed COMMAND...: runs COMMAND, leaving "WALL CPU" seconds (CPU: user + system, which a
# loaded machine disturbs less than the wall clock) in $save/time.
timed() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" 2>/dev/null; } 2>"$save/time.raw"
  awk '{print $1, $2 + $3}' "$save/time.raw" >"$save/time"
}

autopilot() { # autopilot BUILD ATTEMPTS EXTRA...: prints "GAME_SECONDS WALL_SECONDS CPU_SECONDS"
  local dir=$1 n=$2
  shift 2
  rm -rf "$save/data"
  timed env XDG_DATA_HOME="$save/data" "${pin[@]}" "$dir/game/midnight-ward" --headless \
    --data "$dir/content/out" --seed 1 --autopilot safe --stage 1 --attempts "$n" "$@" >"$save/out"
  echo "$(grep -o '"seconds": [0-9.]*' "$save/out" | awk '{s += $2} END {print s}') $(cat "$save/time")"
}

demo() { # demo BUILD [PIN...]: prints "SCREENSHOTS WALL_SECONDS CPU_SECONDS"
  local dir=$1
  shift
  local how=("${pin[@]}")
  [ $# -eq 0 ] || how=("$@")
  rm -rf "$save/data" "$save/shots"
  timed env XDG_DATA_HOME="$save/data" "${how[@]}" "$dir/game/midnight-ward" --headless \
    --data "$dir/content/out" --seed 7 --script "$script" --shots "$save/shots" >/dev/null
  echo "$(ls "$save/shots" | wc -l) $(cat "$save/time")"
}
free_demo() { demo "$1" env; }

# measure NAME FUNCTION [ROUNDS]: runs FUNCTION BUILD for the build and the baseline in turn,
# keeping each round's output line in $save/NAME.new and $save/NAME.old.
measure() {
  local name=$1 run=$2 n=${3:-$rounds}
  : >"$save/$name.new"
  : >"$save/$name.old"
  for _ in $(seq "$n"); do
    "$run" "$build" >>"$save/$name.new"
    [ -z "$baseline" ] || "$run" "$baseline" >>"$save/$name.old"
  done
}

# range FILE FORMULA: the smallest and largest of FORMULA over the rounds in FILE.
range() {
  awk "{v = $2; if (NR == 1 || v < lo) lo = v; if (NR == 1 || v > hi) hi = v}
       END {if (NR == 0) print \"-\"; else if (lo == hi) printf \"%.4g\", lo;
            else printf \"%.4g..%.4g\", lo, hi}" "$1"
}

show() { # show LABEL NAME FORMULA
  if [ -n "$baseline" ]; then
    printf '%-50s %-16s baseline %s\n' "$1" "$(range "$save/$2.new" "$3")" \
      "$(range "$save/$2.old" "$3")"
  else
    printf '%-50s %s\n' "$1" "$(range "$save/$2.new" "$3")"
  fi
}

one() { autopilot "$1" 1; }
many() { autopilot "$1" "$attempts"; }
drawn() { autopilot "$1" 1 --screenshot "$save/last.png"; }
# One attempt and many, taken in the same round, give the speed without start-up.
both() { echo "$(one "$1") $(many "$1")"; }

measure both both
show "1 attempt, start-up included: wall s" both '$2'
show "1 attempt, start-up included: CPU s" both '$3'
show "1 attempt, start-up included: x real time (wall)" both '$1 / $2'
show "$attempts attempts, undrawn frames: x real time (wall)" both '$4 / $5'
show "  without start-up (difference, CPU): x real time" both '($4 - $1) / ($6 - $3)'
measure drawn drawn 1
show "every frame drawn (for scale), 1 attempt: x" drawn '$1 / $2'

# The headless demo (./play without a display): one whole attempt at stage 1 through the real
# screens, its screenshots written as PNG files and start-up included, on the same core.
measure demo demo
show "demo, $(cut -d' ' -f1 "$save/demo.new" | head -1) screenshots: wall s" demo '$2'
show "demo: CPU s" demo '$3'
show "demo ($demo_frames frames): x real time (wall)" demo "$demo_frames / 60 / \$2"
measure free free_demo
show "demo unpinned: wall s" free '$2'
show "demo unpinned: CPU s" free '$3'
show "demo unpinned: x real time (wall)" free "$demo_frames / 60 / \$2"
