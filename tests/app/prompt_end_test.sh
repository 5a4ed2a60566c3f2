#!/bin/sh
# The game ends promptly after its table closes, whatever the statistics
# file holds, and keeps what it played exactly once. Two computers play for a
# few seconds, then a logout's SIGTERM closes the table, with a statistics
# file of some 45 MB ("large"), or while another game (statistics_writer)
# holds the statistics file's lock past the end ("locked"). What the run
# played is in the file or in a part of its own beside it; the next save of
# another game adds the part, once.
#
#   prompt_end_test.sh path/to/koroda path/to/statistics_writer large|locked
#
# Needs a display, xdotool and jq; without them it is skipped (77).
set -u
. "$(dirname "$0")/await_end.sh"
KORODA=$1
WRITER=$2
CASE=$3
# Generous for a loaded two-core machine: the end takes some 60-180 ms here,
# where it took a second and more before.
BOUND_MS=1000
command -v xdotool >/dev/null && command -v jq >/dev/null || exit 77
[ -n "${DISPLAY:-}" ] || exit 77

dir=$(mktemp -d)
home=$(mktemp -d)
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
data="$XDG_DATA_HOME/koroda"
file="$data/statistics.json"
pid=
holder=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$holder" ] && kill -KILL "$holder" 2>/dev/null
  rm -rf "$dir" "$home"
}
trap cleanup EXIT
cd "$dir" || exit 1
fail() {
  echo "$*"
  exit 1
}

# Two computers, the sound off.
printf '0\r\n2\r\nCPU1\r\nCPU2\r\n\r\n\r\n1\r\n2\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n' >KORODA.INI
mkdir -p "$data" "$XDG_CONFIG_HOME/koroda"
# The computers at their fastest, so that turns end within the wait.
printf '[computers]\npace=fastest\n' >"$XDG_CONFIG_HOME/koroda/preferences.ini"
if [ "$CASE" = large ]; then
  "$WRITER" "$file" "プレーヤー" 110000 1 || fail "the large file was not made"
fi

env --default-signal=INT,HUP,TERM "$KORODA" 2>stderr.txt &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'Koroda Dice' | head -n 1)
[ -n "$wid" ] || fail "the game's window did not appear"
# A new game (Ctrl+S), sent until the table has the keyboard; then some
# turns of the computers'.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  xdotool windowfocus --sync "$wid" 2>/dev/null &&
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && break
  sleep 0.3
done
xdotool key --clearmodifiers ctrl+s
sleep 8

if [ "$CASE" = locked ]; then
  "$WRITER" "$file" --hold >holder.txt &
  holder=$!
  for _ in $(seq 1 100); do
    grep -q locked holder.txt && break
    sleep 0.1
  done
  grep -q locked holder.txt || fail "the other game did not take the lock"
fi

kill -TERM "$pid"
start=$(date +%s%N)
await_end "$pid" 3000 0.01
end=$(date +%s%N)
[ -n "$status" ] || fail "the game did not end after SIGTERM"
pid=
took=$(( (end - start) / 1000000 ))
echo "ended ${took} ms after SIGTERM"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ "$took" -le "$BOUND_MS" ] || fail "the game took ${took} ms to end (at most ${BOUND_MS})"
[ -f KORODA.INI ] || fail "KORODA.INI was not written"

# The turns of CPU1 and CPU2 in a statistics file (0 for none).
turns() {
  jq '[.names[] | select(.name == "CPU1" or .name == "CPU2") | .turns] | add // 0' "$1"
}
kept=0
[ -f "$file" ] && kept=$(turns "$file")
parts=0
for part in "$data"/statistics.json.part-*; do
  [ -f "$part" ] || continue
  parts=$((parts + 1))
  kept=$((kept + $(turns "$part")))
done
echo "$kept turns kept, $parts parts beside the file"
[ "$kept" -gt 0 ] || fail "nothing the game played was kept"
if [ "$CASE" = locked ]; then
  [ "$parts" -eq 1 ] || fail "the part was not kept beside the file"
  kill -KILL "$holder"
  wait "$holder" 2>/dev/null
  holder=
fi

# Another game's save adds the part, once.
"$WRITER" "$file" other 1 1 || fail "another game could not save"
[ "$(turns "$file")" -eq "$kept" ] || fail "the file holds $(turns "$file") turns, not $kept"
ls "$data"/statistics.json.part-* >/dev/null 2>&1 && fail "a part is still beside the file"
echo "the game ended promptly and kept what it played, once"
