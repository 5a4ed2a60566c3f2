#!/usr/bin/env bash
# Builds the benchmarks, koroda-sim and the reference simulator, and prints
# each figure against its reference from the same run:
#   judging a throw             at most 5 times a table lookup
#   a throw through the engine  at most 1 us
#   score history append        the same at round 30,000 as at round 10
#   a round's statistics save   at most 10 ms at 1,000 names, the lock and
#                               the re-read of the file included
#   koroda-sim, one core        at least 5,000,000 throws per second, every
#                               check on, beside reference-sim (the same turn
#                               rules as one plain loop: the practical limit),
#                               which must play the very same rounds, turns
#                               and throws
#   koroda-sim, N cores         at least 0.75 x N x its one-core figure, for
#                               N from 1 to every core (N independent tables)
# Each koroda-sim figure is the median of REPEATS (3) runs, pinned with
# taskset to the cores from FIRST_CORE (0) on. Other load on those cores
# lowers the figures: run it on an idle machine. BUILD_DIR picks the build
# tree (default build-bench), ROUNDS the rounds per core (default 200000),
# CORES the largest number of jobs (default: every core); other arguments go
# to the benchmark program.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FIRST_CORE="${FIRST_CORE:-${CORE:-0}}"
REPEATS="${REPEATS:-3}"
ROUNDS="${ROUNDS:-200000}"
CORES="${CORES:-$(nproc)}"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if ! grep -q '^benchmark_DIR:PATH=/' "$BUILD_DIR/CMakeCache.txt"; then
  echo "Google Benchmark was not found; install libbenchmark-dev." >&2
  exit 1
fi
cmake --build "$BUILD_DIR" --target koroda_bench koroda_soten_bench koroda_statistics_bench \
  koroda-sim reference-sim

# pin K COMMAND...: runs COMMAND on the K cores from FIRST_CORE on.
pin() {
  local k="$1"
  shift
  if command -v taskset >/dev/null; then
    taskset -c "$FIRST_CORE-$((FIRST_CORE + k - 1))" "$@"
  else
    "$@"
  fi
}
# field LINE NAME: the value of NAME=value in a summary line.
field() {
  local rest="${1##*"$2"=}"
  echo "${rest%% *}"
}
calc() { awk "BEGIN { print $1 }"; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

status=0
pin 1 "$BUILD_DIR/bench/koroda_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@" || status=$?
echo
QT_QPA_PLATFORM=offscreen pin 1 "$BUILD_DIR/bench/koroda_soten_bench" 2>/dev/null || status=1
echo
pin 1 "$BUILD_DIR/bench/koroda_statistics_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true || status=1
echo

# One core: koroda-sim against the reference, the same seed and rounds.
sim=()
ref=()
simLine=""
refLine=""
for _ in $(seq "$REPEATS"); do
  simLine="$(pin 1 "$BUILD_DIR/sim/koroda-sim" --rounds "$ROUNDS" --seed 1 --jobs 1 --csv 2>/dev/null | tail -n 1)"
  refLine="$(pin 1 "$BUILD_DIR/bench/reference-sim" --rounds "$ROUNDS" --seed 1)"
  sim+=("$(field "$simLine" throws_per_s)")
  ref+=("$(field "$refLine" throws_per_s)")
done
one="$(median "${sim[@]}")"
floor="$(median "${ref[@]}")"
same=yes
for f in rounds turns throws; do
  if [ "$(field "$simLine" "$f")" != "$(field "$refLine" "$f")" ]; then same=NO; status=1; fi
done
verdict=met
if [ "$one" -lt 5000000 ]; then verdict=MISSED; status=1; fi
printf '%-34s %14s %14s %7s\n' "one core, $ROUNDS rounds, 3 seats" "koroda-sim" "reference-sim" "ratio"
printf '%-34s %14d %14d %7.3f\n' "throws per second" "$one" "$floor" "$(calc "$one / $floor")"
echo "the same rounds, turns and throws: $same; koroda-sim at least 5000000 throws/s: $verdict"
echo

# Every core: N tables on N cores against N times the one-core figure.
printf '%5s %14s %14s %10s\n' "jobs" "throws/s" "N x one core" "share"
n=1
while :; do
  runs=()
  for _ in $(seq "$REPEATS"); do
    line="$(pin "$n" "$BUILD_DIR/sim/koroda-sim" --rounds "$((ROUNDS * n))" --seed 1 --jobs "$n" --csv 2>/dev/null | tail -n 1)"
    runs+=("$(field "$line" throws_per_s)")
  done
  tps="$(median "${runs[@]}")"
  share="$(calc "$tps / ($n * $one)")"
  mark=""
  if [ "$(calc "$share < 0.75")" = 1 ]; then mark="  below 0.75"; status=1; fi
  printf '%5d %14d %14d %10.3f%s\n' "$n" "$tps" "$((n * one))" "$share" "$mark"
  [ "$n" -ge "$CORES" ] && break
  n=$((n * 2))
  [ "$n" -gt "$CORES" ] && n="$CORES"
done
exit "$status"
