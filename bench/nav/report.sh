#!/usr/bin/env bash
# One run of the navigation benchmarks with their yardsticks side by side:
#  - route search: the game's finder, the reference sorted-list A* and Boost Graph's
#    astar_search on every map class (median of several repetitions);
#  - instructions per expansion, counted by callgrind inside the searches only and divided by
#    the reference's expansions (the game's finder skips dead ends, so on maps with dead ends
#    it expands fewer: the figures compare the cost of the same queries);
#  - handing the finder a grid after furniture moved, and the agents' steering step.
# Usage: bench/nav/report.sh [BUILD_DIR]   (default build/release; build nav_bench first)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
bench=$build/bench/nav/nav_bench
cost=$build/bench/nav/nav_expansion_cost
for tool in "$bench" "$cost"; do
  [ -x "$tool" ] || { echo "missing $tool: cmake --build --preset release" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

maps=(obstacles_30x20 obstacles_100x100 open_100x100 unreachable_100x100 maze_99x99
      far_gap_100x100)

repetitions=${REPETITIONS:-5}
[ "$repetitions" -ge 2 ] || repetitions=2  # medians need two
echo "== timings (median of $repetitions)"
"$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_color=false 2>/dev/null | grep -E '_median|^Benchmark|^---' | tee "$work/bench.txt"

# The median CPU time of a benchmark, in microseconds.
median() {
  awk -v name="$1_median" '$1 == name {
    t = $4; if ($5 == "ns") t /= 1000; else if ($5 == "ms") t *= 1000; print t }' \
    "$work/bench.txt"
}

# Instructions inside measuredSearches for `count` queries, divided by their expansions.
per_expansion() {
  local finder=$1 map=$2 count=$3 expanded ir
  command -v valgrind >/dev/null || { echo "-"; return; }
  expanded=$("$cost" expansions "$map" "$count")
  valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$work/cg.out" "$cost" run "$finder" "$map" "$count" >/dev/null 2>&1
  ir=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/cg.out")
  awk -v ir="$ir" -v e="$expanded" 'BEGIN { printf "%.0f", ir / e }'
}

echo
echo "== route search: time per query in us; instructions per expansion (callgrind)"
printf "%-20s %9s %11s %9s %8s %8s %10s %8s %8s %8s %9s\n" map fast reference boost \
  "x ref" "x boost" expansions "ir fast" "ir ref" "ir boost" "ir xboost"
for i in "${!maps[@]}"; do
  map=${maps[$i]}
  fast=$(median "BM_Fast/map:$i")
  ref=$(median "BM_Reference/map:$i")
  boost=$(median "BM_Boost/map:$i")
  expansions=$(awk -v name="BM_Fast/map:${i}_median" '$1 == name {
    for (f = 1; f <= NF; ++f) if ($f ~ /^expansions=/) { sub(/expansions=/, "", $f); print $f } }' \
    "$work/bench.txt")
  case "$expansions" in *k) expansions=$(awk -v e="${expansions%k}" 'BEGIN { print e * 1000 }') ;; esac
  if [ "$map" = unreachable_100x100 ]; then
    # Answered from the region labels: the finder expands nothing.
    irFast="-" irRef="-" irBoost="-"
  else
    # The reference is slow under callgrind on the large maps: a few queries tell its cost.
    refCount=32
    case "$map" in *100x100 | *99x99) refCount=3 ;; esac
    irFast=$(per_expansion fast "$map" 32)
    irRef=$(per_expansion reference "$map" "$refCount")
    irBoost=$(per_expansion boost "$map" 32)
  fi
  awk -v m="$map" -v f="$fast" -v r="$ref" -v b="${boost:-0}" -v e="$expansions" \
    -v a="$irFast" -v c="$irRef" -v d="$irBoost" 'BEGIN {
      x = (a > 0 && d > 0) ? sprintf("%.1f", d / a) : "-"
      printf "%-20s %9.3f %11.1f %9.2f %8.1f %8.1f %10.0f %8s %8s %8s %9s\n",
             m, f, r, b, r / f, (b > 0 ? b / f : 0), e, a, c, d, x }'
done
echo "goals: x boost >= 4 on every map; ir fast <= 110 (obstacles_100x100)"

echo
echo "== grid hand-over after furniture moved (us per call)"
for size in 100 1000; do
  printf "setupMap %4dx%-4d %9.3f   then one search %9.3f   then three %9.3f\n" "$size" "$size" \
    "$(median "BM_SetupMapFurnitureMove/$size")" "$(median "BM_SetupMapThenSearch/$size/1")" \
    "$(median "BM_SetupMapThenSearch/$size/3")"
done
echo "(the first search labels the regions, the third finds the dead ends)"
echo "goal: setupMap 100x100 <= 5"

echo
echo "== steering, 1000 agents (us per frame)"
printf "calculate %9.2f   steer and move %9.2f\n" "$(median BM_SteeringCalculate/1000)" \
  "$(median BM_MoveEntityFrame/1000)"
