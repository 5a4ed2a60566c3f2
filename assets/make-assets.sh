#!/bin/bash
# Makes every generated asset again: the pictures (drawn by a small Qt
# program) and the sounds (synthesised with sox). The help file KORODA.HLP and
# the scalable icon pictures/icon.svg are written by hand and left as they are.
#
#   assets/make-assets.sh [BUILD_DIR]
#
# BUILD_DIR is a CMake build folder of the project, where the drawing
# program (the draw_pictures target) is built (default: a temporary folder).
# Needs cmake, ninja, Qt 6 Gui (qt6-base-dev) and sox.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ge 1 ]; then
    build=$1
else
    build=$(mktemp -d)
    trap 'rm -rf "$build"' EXIT
fi

for tool in cmake ninja sox; do
    command -v "$tool" >/dev/null || { echo "make-assets: $tool is missing" >&2; exit 1; }
done

echo "drawing pictures"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target draw_pictures
"$build/assets/draw_pictures" "$here/pictures"

echo "synthesising sounds"
"$here/make-sounds.sh" "$here/sounds"

echo "done: $(find "$here/pictures" -name '*.png' | wc -l) pictures, $(find "$here/sounds" -name '*.WAV' | wc -l) sounds"
