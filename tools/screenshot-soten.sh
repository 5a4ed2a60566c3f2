#!/bin/sh
# Saves a picture of the score history window after two rounds of a
# four-seat game of computer seats (one name longer than a column head),
# as the engine writes it, to check by eye that the columns line up.
#   tools/screenshot-soten.sh [output.png] [build directory]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-soten.png}")
build=${2:-$here/build}
cmake --build "$build" --target soten_test
KORODA_SOTEN_SCREENSHOT="$out" xvfb-run -a "$build/tests/ui/dialogs/soten_test" columnsLineUp
echo "saved $out"
