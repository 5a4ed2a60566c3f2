#!/bin/bash
# Makes every generated asset again: the pictures (drawn by a small Qt
# program) and the sounds (synthesised with sox). The help file KORODA.HLP and
# the scalable icon pictures/icon.svg are written by hand and left as they are.
#
#   assets/make-assets.sh [BUILD_DIR]
#
# BUILD_DIR holds the compiled drawing program (default: a temporary folder).
# Needs g++, pkg-config, Qt 6 Gui (qt6-base-dev) and sox.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ge 1 ]; then
    build=$1
    mkdir -p "$build"
else
    build=$(mktemp -d)
    trap 'rm -rf "$build"' EXIT
fi

for tool in g++ pkg-config sox; do
    command -v "$tool" >/dev/null || { echo "make-assets: $tool is missing" >&2; exit 1; }
done
pkg-config --exists Qt6Gui || { echo "make-assets: Qt6Gui not found by pkg-config" >&2; exit 1; }

echo "drawing pictures"
# shellcheck disable=SC2046  # pkg-config output is a list of words
g++ -std=c++20 -O2 -Wall -Wextra -Werror -fPIC \
    $(pkg-config --cflags Qt6Gui) "$here/tools/draw_pictures.cpp" \
    -o "$build/draw_pictures" $(pkg-config --libs Qt6Gui)
"$build/draw_pictures" "$here/pictures"

echo "synthesising sounds"
"$here/make-sounds.sh" "$here/sounds"

echo "done: $(find "$here/pictures" -name '*.png' | wc -l) pictures, $(find "$here/sounds" -name '*.WAV' | wc -l) sounds"
