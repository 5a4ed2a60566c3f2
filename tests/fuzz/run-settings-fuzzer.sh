#!/usr/bin/env bash
# Builds the settings file fuzzer (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, clang 14) and runs it for a bounded time.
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
CXX="${CXX:-clang++-14}"

mkdir -p "$OUT/corpus" "$OUT/artifacts"
# shellcheck disable=SC2046  # pkg-config gives several words on purpose
"$CXX" -std=c++20 -O1 -g -fPIC -Wall -Wextra -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
  -I"$ROOT" $(pkg-config --cflags Qt6Core) \
  "$ROOT/tests/fuzz/settings_fuzzer.cpp" "$ROOT/settings/SettingsFile.cpp" \
  $(pkg-config --libs Qt6Core) \
  -o "$OUT/settings_fuzzer"

# The first folder receives new inputs; the seeds are only read.
exec "$OUT/settings_fuzzer" \
  -max_total_time="$SECONDS_TO_RUN" \
  -dict="$ROOT/tests/fuzz/settings.dict" \
  -artifact_prefix="$OUT/artifacts/" \
  -print_final_stats=1 \
  "$OUT/corpus" "$ROOT/tests/fuzz/seeds"
