#!/usr/bin/env bash
# Builds the benchmarks and koroda-sim, runs them on one core, and prints
# each figure against its reference from the same run:
#   judging a throw        at most 5 times a table lookup
#   a throw with its texts at most 1 us
#   koroda-sim             at least 1,000,000 throws per second
# BUILD_DIR picks the build tree (default build-bench), CORE the core to run
# on (default 0); other arguments go to the benchmark program.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
CORE="${CORE:-0}"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if ! grep -q '^benchmark_DIR:PATH=/' "$BUILD_DIR/CMakeCache.txt"; then
  echo "Google Benchmark was not found; install libbenchmark-dev." >&2
  exit 1
fi
cmake --build "$BUILD_DIR" --target koroda_bench koroda-sim

pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$CORE"); fi

status=0
"${pin[@]}" "$BUILD_DIR/bench/koroda_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@" || status=$?

summary="$("${pin[@]}" "$BUILD_DIR/sim/koroda-sim" --rounds 100000 --seed 1 --csv 2>/dev/null | tail -n 1)"
tps="${summary##*throws_per_s=}"
verdict=met
if [ "$tps" -lt 1000000 ]; then verdict=MISSED; status=1; fi
echo "koroda-sim, 100000 rounds of three seats: $tps throws per second (at least 1000000: $verdict)"
exit "$status"
