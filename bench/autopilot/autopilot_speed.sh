#!/usr/bin/env bash
# How fast the autopilot (and the headless demo, at the end) plays stage 1 headless on one core: game seconds per wall second,
# with headless runs drawing only the frames asked for (the default) and, as the baseline,
# with every frame drawn (a --screenshot run keeps each frame as a possible last picture).
# Usage: bench/autopilot/autopilot_speed.sh [BUILD_DIR] [ATTEMPTS]   (build/release, 20)
set -euo pipefail
build=${1:-build/release}
attempts=${2:-20}
game="$build/game/midnight-ward"
data="$build/content/out"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)

run() { # run ATTEMPTS EXTRA...: prints "GAME_SECONDS WALL_SECONDS"
  local n=$1
  shift
  local start end out
  start=$(date +%s.%N)
  out=$(XDG_DATA_HOME="$save" "${pin[@]}" "$game" --headless --data "$data" --seed 1 \
    --autopilot safe --stage 1 --attempts "$n" "$@" 2>/dev/null)
  end=$(date +%s.%N)
  local game_seconds
  game_seconds=$(grep -o '"seconds": [0-9.]*' <<<"$out" | awk '{s += $2} END {print s}')
  echo "$game_seconds $(awk "BEGIN{print $end - $start}")"
}

read -r g1 w1 < <(run 1)
read -r gn wn < <(run "$attempts")
echo "undrawn frames, $attempts attempts: $gn game s in $wn wall s: $(awk "BEGIN{printf \"%.0f\", $gn / $wn}")x"
echo "  1 attempt, start-up included: $g1 game s in $w1 wall s: $(awk "BEGIN{printf \"%.0f\", $g1 / $w1}")x"
echo "  without start-up (difference to 1 attempt): $(awk "BEGIN{printf \"%.0f\", ($gn - $g1) / ($wn - $w1)}")x"
read -r gd wd < <(run 1 --screenshot "$save/last.png")
echo "every frame drawn (baseline), 1 attempt: $gd game s in $wd wall s: $(awk "BEGIN{printf \"%.2f\", $gd / $wd}")x"

# The headless demo (./play without a display): one whole attempt at stage 1 through the real
# screens, its 14 screenshots written as PNG files and start-up included, on the same core.
demo_frames=$(grep -v '^#' content/demo/attempt.script | awk 'NF && $1 ~ /^\+/ {f += substr($1, 2)} NF && $1 ~ /^[0-9]+$/ {f = $1} END {print f}')
shots=$(mktemp -d)
start=$(date +%s.%N)
XDG_DATA_HOME="$save" "${pin[@]}" "$game" --headless --data "$data" --seed 7 \
  --script content/demo/attempt.script --shots "$shots" >/dev/null 2>&1
end=$(date +%s.%N)
echo "demo, $(ls "$shots" | wc -l) screenshots: $(awk "BEGIN{printf \"%.1f\", $demo_frames / 60}") game s in $(awk "BEGIN{print $end - $start}") wall s: $(awk "BEGIN{printf \"%.0f\", $demo_frames / 60 / ($end - $start)}")x"
rm -rf "$shots"
