#!/usr/bin/env bash
# Builds the settings file fuzzer (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, clang) through CMake and runs it for a bounded
# time.
#
#   tests/fuzz/run-settings-fuzzer.sh [seconds]     default 60
#
# FUZZ_BUILD_DIR chooses where it builds and keeps its corpus (default
# build-fuzz at the top of the tree); inputs that break the reader are saved
# in its artifacts folder, and the run then ends with a failure.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
SECONDS_TO_RUN="${1:-60}"
OUT="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

if [ ! -f "$OUT/build.ninja" ]; then
  CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S "$ROOT" -B "$OUT" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORODA_FUZZ=ON -DKORODA_WERROR=ON >/dev/null
fi
cmake --build "$OUT" --target settings_fuzzer
mkdir -p "$OUT/corpus" "$OUT/artifacts"

# The first folder receives new inputs; the seeds are only read.
exec "$OUT/tests/fuzz/settings_fuzzer" \
  -max_total_time="$SECONDS_TO_RUN" \
  -dict="$ROOT/tests/fuzz/settings.dict" \
  -artifact_prefix="$OUT/artifacts/" \
  -print_final_stats=1 \
  "$OUT/corpus" "$ROOT/tests/fuzz/seeds"
