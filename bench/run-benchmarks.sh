#!/usr/bin/env bash
# Builds the benchmarks, koroda-sim and the reference simulator, and prints
# each figure against its reference from the same run:
#   judging a throw             at most 5 times a table lookup
#   a throw through the engine  at most 1 us
#   score history append        the same at round 30,000 as at round 10
#   statistics window           opened (built, shown, drawn) in at most
#                               300 ms at 100,000 names
#   a round's statistics save   at most 10 ms of the window's thread at
#                               1,000 names, after another game's save (the
#                               file's own work, the lock and the re-read of
#                               the file included, is done on a thread of its
#                               own and printed for information)
#   koroda-sim, one core        at least 0.25 x reference-sim, every check on:
#                               reference-sim plays the same turn rules as one
#                               plain loop, judging and taking by one lookup
#                               in the engine's table (the practical limit),
#                               and must play the very same rounds, turns and
#                               throws
#   koroda-sim, N cores         at least 0.75 x N x its one-core figure, for
#                               N = 1, 2, 4, 8 (N independent tables)
# Each koroda-sim figure is the median of REPEATS (5) runs pinned with
# taskset to the cores from FIRST_CORE (0) on, each taken in turn with the
# run it is set against (reference-sim, or one table on one core), and each
# ratio the median of the ratios of the runs taken in turn, so that the
# machine's drift over the minutes this takes does not count. Other load on
# those cores still lowers the figures: run it on an idle machine, and read
# the load printed with them. BUILD_DIR picks the build
# tree (default build-bench), ROUNDS the rounds per core (default 200000),
# CORES the largest number of jobs (default 8, at most every core);
# CALLGRIND=1 adds the instructions a throw takes under callgrind, a figure
# that load does not change. Other arguments go to the benchmark program.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
FIRST_CORE="${FIRST_CORE:-${CORE:-0}}"
REPEATS="${REPEATS:-5}"
ROUNDS="${ROUNDS:-200000}"
CORES="${CORES:-8}"
if [ "$CORES" -gt "$(nproc)" ]; then CORES="$(nproc)"; fi

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if ! grep -q '^benchmark_DIR:PATH=/' "$BUILD_DIR/CMakeCache.txt"; then
  echo "Google Benchmark was not found; install libbenchmark-dev." >&2
  exit 1
fi
cmake --build "$BUILD_DIR" --target koroda_bench koroda_soten_bench koroda_seiseki_bench \
  koroda_statistics_bench \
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
# middle VALUES...: the median of values with a fraction.
middle() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

status=0
pin 1 "$BUILD_DIR/bench/koroda_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@" || status=$?
echo
QT_QPA_PLATFORM=offscreen pin 1 "$BUILD_DIR/bench/koroda_soten_bench" 2>/dev/null || status=1
echo
QT_QPA_PLATFORM=offscreen pin 1 "$BUILD_DIR/bench/koroda_seiseki_bench" 2>/dev/null || status=1
echo
# Two cores: the window's thread and the file's.
pin 2 "$BUILD_DIR/bench/koroda_statistics_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true || status=1
echo

# One core: koroda-sim against the reference, the same seed and rounds.
echo "load: $(uptime | sed 's/.*load average: //')"
sim=()
ref=()
ratios=()
simLine=""
refLine=""
for i in $(seq "$REPEATS"); do
  # Which goes first changes from pair to pair: a run straight after
  # another tends to be the slower.
  if [ $((i % 2)) = 1 ]; then
    simLine="$(pin 1 "$BUILD_DIR/sim/koroda-sim" --rounds "$ROUNDS" --seed 1 --jobs 1 --csv 2>/dev/null | tail -n 1)"
    refLine="$(pin 1 "$BUILD_DIR/bench/reference-sim" --rounds "$ROUNDS" --seed 1)"
  else
    refLine="$(pin 1 "$BUILD_DIR/bench/reference-sim" --rounds "$ROUNDS" --seed 1)"
    simLine="$(pin 1 "$BUILD_DIR/sim/koroda-sim" --rounds "$ROUNDS" --seed 1 --jobs 1 --csv 2>/dev/null | tail -n 1)"
  fi
  s1="$(field "$simLine" throws_per_s)"
  r1="$(field "$refLine" throws_per_s)"
  sim+=("$s1")
  ref+=("$r1")
  ratios+=("$(calc "$s1 / $r1")")
done
one="$(median "${sim[@]}")"
floor="$(median "${ref[@]}")"
ratio="$(middle "${ratios[@]}")"
same=yes
for f in rounds turns throws; do
  if [ "$(field "$simLine" "$f")" != "$(field "$refLine" "$f")" ]; then same=NO; status=1; fi
done
verdict=met
if [ "$(calc "$ratio < 0.25")" = 1 ]; then verdict=MISSED; status=1; fi
printf '%-34s %14s %14s %7s\n' "one core, $ROUNDS rounds, 3 seats" "koroda-sim" "reference-sim" "ratio"
printf '%-34s %14d %14d %7.3f\n' "throws per second" "$one" "$floor" "$ratio"
echo "(the ratio is the median of the ratios of runs taken in turn)"
echo "the same rounds, turns and throws: $same; koroda-sim at least 0.25 x reference-sim: $verdict"
if [ "${CALLGRIND:-0}" = 1 ] && command -v valgrind >/dev/null; then
  # instructions SIM_OR_REF ...: instructions per throw of one short run.
  instructions() {
    local out="$BUILD_DIR/callgrind.out" line
    line="$(valgrind --tool=callgrind --callgrind-out-file="$out" "$@" --rounds 20000 --seed 1 2>&1 >/dev/null | grep -o 'refs: *[0-9,]*' | tr -d ', ' | cut -d: -f2)"
    local throws
    throws="$(field "$("$@" --rounds 20000 --seed 1 2>/dev/null | tail -n 1)" throws)"
    rm -f "$out"
    calc "$line / $throws"
  }
  printf '%-34s %14.0f %14.0f\n' "instructions per throw (callgrind)" \
    "$(instructions "$BUILD_DIR/sim/koroda-sim" --jobs 1 --csv)" \
    "$(instructions "$BUILD_DIR/bench/reference-sim")"
fi
echo

# N tables on N cores against N times one table on one core, each N-table
# run taken in turn with a one-table run, so that the machine's drift over
# the minutes this takes does not count. "cores had" is the processor time
# the N-table run got over N times its wall time: well below 1, other work
# took the cores, and the share says more of the machine than of koroda-sim.
printf '%5s %14s %14s %10s %11s\n' "jobs" "throws/s" "N x one core" "share" "cores had"
TIMEFORMAT='%U %S %R'
one_table() {
  single="$(field "$(pin 1 "$BUILD_DIR/sim/koroda-sim" --rounds "$ROUNDS" --seed 1 --jobs 1 --csv 2>/dev/null | tail -n 1)" throws_per_s)"
}
for n in 1 2 4 8; do
  [ "$n" -gt "$CORES" ] && break
  runs=()
  ones=()
  shares=()
  had=()
  for i in $(seq "$REPEATS"); do
    # The one-table run goes first in every other pair.
    [ $((i % 2)) = 1 ] && one_table
    times="$( { time pin "$n" "$BUILD_DIR/sim/koroda-sim" --rounds "$((ROUNDS * n))" --seed 1 --jobs "$n" --csv >"$BUILD_DIR/jobs.out" 2>/dev/null; } 2>&1 )"
    [ $((i % 2)) = 0 ] && one_table
    tps="$(field "$(tail -n 1 "$BUILD_DIR/jobs.out")" throws_per_s)"
    read -r user sys real <<<"$times"
    runs+=("$tps")
    ones+=("$single")
    shares+=("$(calc "$tps / ($n * $single)")")
    had+=("$(calc "($user + $sys) / ($real * $n)")")
  done
  share="$(middle "${shares[@]}")"
  mark=""
  if [ "$(calc "$share < 0.75")" = 1 ]; then mark="  below 0.75"; status=1; fi
  printf '%5d %14d %14d %10.3f %11.2f%s\n' "$n" "$(median "${runs[@]}")" \
    "$((n * $(median "${ones[@]}")))" "$share" "$(middle "${had[@]}")" "$mark"
done
rm -f "$BUILD_DIR/jobs.out"
echo "load: $(uptime | sed 's/.*load average: //')"
exit "$status"
