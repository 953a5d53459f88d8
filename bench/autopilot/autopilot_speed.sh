#!/usr/bin/env bash
# How fast the autopilot (and the headless demo, at the end) plays stage 1 headless on one core: game seconds per wall second,
# with headless runs drawing only the frames asked for (the default) and, as the baseline,
# with every frame drawn (a --screenshot run keeps each frame as a possible last picture).
# Given a second build (an older commit's, say), every figure is measured for both in turn,
# ROUNDS times (default 3), and printed as the range over the rounds, side by side.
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
command -v taskset >/dev/null && pin=(taskset -c 0)
script=content/demo/attempt.script
demo_frames=$(grep -v '^#' "$script" | awk 'NF && $1 ~ /^\+/ {f += substr($1, 2)} NF && $1 ~ /^[0-9]+$/ {f = $1} END {print f}')

seconds_now() { date +%s.%N; }

autopilot() { # autopilot BUILD ATTEMPTS EXTRA...: prints "GAME_SECONDS WALL_SECONDS"
  local dir=$1 n=$2
  shift 2
  local start end out
  rm -rf "$save/data"
  start=$(seconds_now)
  out=$(XDG_DATA_HOME="$save/data" "${pin[@]}" "$dir/game/midnight-ward" --headless \
    --data "$dir/content/out" --seed 1 --autopilot safe --stage 1 --attempts "$n" "$@" 2>/dev/null)
  end=$(seconds_now)
  echo "$(grep -o '"seconds": [0-9.]*' <<<"$out" | awk '{s += $2} END {print s}') $(awk "BEGIN{print $end - $start}")"
}

demo() { # demo BUILD: prints "SCREENSHOTS WALL_SECONDS"
  local dir=$1 start end count
  rm -rf "$save/data" "$save/shots"
  start=$(seconds_now)
  XDG_DATA_HOME="$save/data" "${pin[@]}" "$dir/game/midnight-ward" --headless --data "$dir/content/out" \
    --seed 7 --script "$script" --shots "$save/shots" >/dev/null 2>&1
  end=$(seconds_now)
  count=$(ls "$save/shots" | wc -l)
  echo "$count $(awk "BEGIN{print $end - $start}")"
}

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
show "1 attempt, start-up included: x real time" both '$1 / $2'
show "$attempts attempts, undrawn frames: x real time" both '$3 / $4'
show "  without start-up (difference): x real time" both '($3 - $1) / ($4 - $2)'
measure drawn drawn 1
show "every frame drawn (for scale), 1 attempt: x" drawn '$1 / $2'

# The headless demo (./play without a display): one whole attempt at stage 1 through the real
# screens, its screenshots written as PNG files and start-up included, on the same core.
measure demo demo
show "demo, $(cut -d' ' -f1 "$save/demo.new" | head -1) screenshots: wall s" demo '$2'
show "demo ($demo_frames frames): x real time" demo "$demo_frames / 60 / \$2"
