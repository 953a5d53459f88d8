#!/usr/bin/env bash
# Plays a fresh save from the title through every stage to the all-clear ending with the
# autopilot (safe), headless, and prints its wall time. Exit 1 when the run fell short.
# Usage: scripts/whole_game.sh [BUILD_DIR]   (default build/release)
set -uo pipefail
build=${1:-build/release}
game="$build/game/midnight-ward"
data="$build/content/out"
[ -x "$game" ] || { echo "$0: no game binary at $game (build first)" >&2; exit 2; }
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
start=$(date +%s.%N)
out=$(XDG_DATA_HOME="$save" "$game" --headless --data "$data" --seed 1 --autopilot-game 2>/dev/null)
code=$?
end=$(date +%s.%N)
grep '^{"stage"\|^{"game"' <<<"$out"
printf 'wall time: %.1f s\n' "$(awk "BEGIN{print $end - $start}")"
grep -q '^{"game": true, .*"ending": true' <<<"$out" || code=1
exit $code
