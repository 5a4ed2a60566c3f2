#!/usr/bin/env bash
# Starts the built game under Xvfb in a temporary folder and saves what a
# player sees: the idle table, and the table in the middle of a person's turn
# (a throw on the table) and of a computer's turn (the cup being shaken).
#   tools/screenshot-table.sh [output folder]      (default: ./screenshots)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$(mkdir -p "${1:-screenshots}" && cd "${1:-screenshots}" && pwd)"
GAME="${KORODA_BIN:-$ROOT/build/app/koroda}"
[ -x "$GAME" ] || { echo "build the game first (./play or cmake --build build)"; exit 1; }
for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install xdotool imagemagick"; exit 1; }
done

if [ -z "${INSIDE_XVFB:-}" ]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$OUT"
fi

work="$(mktemp -d)"
pid=""
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
# The game's own files (pace, statistics) stay in the scratch folder.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

start_game() {
  "$GAME" & pid=$!
  win=""
  for _ in $(seq 100); do
    win="$(xdotool search --onlyvisible --name 'Koroda Dice' 2>/dev/null | head -n1 || true)"
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "the game window did not appear"; exit 1; }
  sleep 0.5
}
stop_game() { kill "$pid"; wait "$pid" 2>/dev/null || true; rm -f KORODA.INI; }

# The first run's settings: a person against the computer.
start_game
import -window "$win" "$OUT/table-idle.png"
xdotool windowfocus --sync "$win" key ctrl+s
sleep 1
xdotool windowfocus --sync "$win" key Return
sleep 2.2
import -window "$win" "$OUT/table-person-turn.png"
stop_game

# Two computer seats: the cup in the middle of its shake, then the throw.
printf -- '-1\r\n2\r\n並野凡太\r\n捨鉢一八\r\n堅物岩子\r\nあなた\r\n1\r\n3\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n' | iconv -f UTF-8 -t CP932 > KORODA.INI
start_game
xdotool windowfocus --sync "$win" key ctrl+s
sleep 1.9
import -window "$win" "$OUT/table-computer-shake.png"
sleep 1.2
import -window "$win" "$OUT/table-computer-throw.png"
stop_game
echo "screenshots in $OUT"
