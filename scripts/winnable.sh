#!/usr/bin/env bash
# Runs the autopilot over every stage that has a map and writes a table of the results into
# the build folder (winnable_MODE.md). Exit 1 when a stage was cleared in none of its attempts.
# Usage: scripts/winnable.sh [real|safe] [BUILD_DIR] [ATTEMPTS]
#   default: real, build/release, 3 attempts (safe: 1)
set -uo pipefail
mode=${1:-real}
build=${2:-build/release}
attempts=${3:-}
[ -n "$attempts" ] || { [ "$mode" = safe ] && attempts=1 || attempts=3; }
case "$mode" in safe | real) ;; *) echo "usage: $0 [real|safe] [BUILD_DIR] [ATTEMPTS]" >&2; exit 2 ;; esac
game="$build/game/midnight-ward"
data="$build/content/out"
[ -x "$game" ] || { echo "$0: no game binary at $game (build first)" >&2; exit 2; }
table="$build/winnable_$mode.md"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT

field() { # field NAME JSON-LINE
  sed -n "s/.*\"$1\": \(\"[^\"]*\"\|[^,}]*\).*/\1/p" <<<"$2" | tr -d '"'
}

failed=0
{
  echo "# Autopilot, $mode mode, $attempts attempt(s) per stage"
  echo
  echo "| Stage | Cleared | Fastest clear (game s) | Deaths | Gave up |"
  echo "|---|---|---|---|---|"
} >"$table"
shopt -s nullglob
maps=("$data"/data/stage_*.tmx)
[ ${#maps[@]} -gt 0 ] || { echo "$0: no stage maps under $data/data" >&2; exit 2; }
for map in "${maps[@]}"; do
  name=$(basename "$map" .tmx)
  stage=$((10#${name#stage_}))
  rm -rf "$save"/*
  lines=$(XDG_DATA_HOME="$save" "$game" --headless --data "$data" --seed "$stage" \
    --autopilot "$mode" --stage "$stage" --attempts "$attempts" 2>/dev/null | grep '^{"stage"')
  clears=0 deaths=0 best="" reasons=""
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    if [ "$(field cleared "$line")" = true ]; then
      clears=$((clears + 1))
      s=$(field seconds "$line")
      if [ -z "$best" ] || awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
    fi
    deaths=$((deaths + $(field deaths "$line")))
    why=$(field gave_up "$line")
    [ "$why" = null ] || [ -z "$why" ] || reasons="${reasons:+$reasons; }$why"
  done <<<"$lines"
  echo "| $stage | $clears/$attempts | ${best:--} | $deaths | ${reasons:--} |" >>"$table"
  echo "stage $stage: cleared $clears of $attempts"
  [ "$clears" -gt 0 ] || failed=1
done
echo "table: $table"
exit $failed
