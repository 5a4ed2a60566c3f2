#!/bin/sh
# A polite request to end (SIGTERM from a logout, SIGHUP from a closed
# terminal, SIGINT from Ctrl+C) ends a running game as its close box does:
# exit status 0, KORODA.INI written with the run's settings, the statistics
# saved. With "dialog", the players dialog is open at that moment, a name
# typed into it: the dialog is cancelled, and the name is not kept. With
# "locked", another game (statistics_writer) holds the statistics file's lock
# at that moment and lets it go 300 ms later: the end does not wait for it.
# With "burst", the signal comes again every 2 ms until the program has
# ended: one that comes while it takes itself down must not end it as a
# kill would.
#
#   end_request_test.sh path/to/koroda TERM|HUP|INT [dialog | burst | locked path/to/statistics_writer]
#
# Needs a display and xdotool; without them it is skipped (77).
set -u
. "$(dirname "$0")/await_end.sh"
KORODA=$1
SIGNAL=$2
DIALOG=${3:-}
WRITER=${4:-}
command -v xdotool >/dev/null || exit 77
[ -n "${DISPLAY:-}" ] || exit 77

dir=$(mktemp -d)
# The program's own files (pace, statistics) go to a scratch home, never the
# user's, and not beside KORODA.INI.
home=$(mktemp -d)
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$dir" "$home"
}
trap cleanup EXIT
cd "$dir" || exit 1

fail() {
  echo "$*"
  exit 1
}

# A shell without job control starts a background program with SIGINT
# ignored, which the game (rightly) leaves ignored: a terminal's Ctrl+C
# reaches a game started in the foreground with the default.
env --default-signal=INT,HUP,TERM "$KORODA" 2>stderr.txt &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'Koroda Dice' | head -n 1)
[ -n "$wid" ] || fail "the game's window did not appear"

# focus WINDOW: gives it the keyboard, tried again while the machine is slow.
focus() {
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$1" 2>/dev/null && return 0
    sleep 0.3
  done
  return 1
}

# The sound off from its menu (pressed once: twice would turn it on again),
# so that the settings written are this run's; then a game, waiting for the
# person's first throw.
focus "$wid" || fail "the table did not take the focus"
xdotool key --clearmodifiers alt+o
sleep 0.5
xdotool key s
sleep 0.3
xdotool key --clearmodifiers ctrl+s
sleep 0.3

if [ "$DIALOG" = dialog ]; then
  box=
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    focus "$wid"
    xdotool key --clearmodifiers alt+g
    sleep 0.4
    xdotool key n
    box=$(timeout 3 xdotool search --sync --onlyvisible --name 'プレーヤーの設定' | head -n 1)
    [ -n "$box" ] && break
  done
  [ -n "$box" ] || fail "the players dialog did not open"
  focus "$box"
  # OK, cancel, then the first name, whose text Tab selects.
  xdotool key Tab Tab
  xdotool type zzz
  sleep 0.3
fi

if [ "$DIALOG" = locked ]; then
  mkdir -p "$XDG_DATA_HOME/koroda"
  "$WRITER" "$XDG_DATA_HOME/koroda/statistics.json" --hold 300 >holder.txt &
  for _ in $(seq 1 100); do
    grep -q locked holder.txt && break
    sleep 0.1
  done
  grep -q locked holder.txt || fail "the other game did not take the lock"
fi

kill -"$SIGNAL" "$pid"
start=$(date +%s%N)
if [ "$DIALOG" = burst ]; then
  sent=1
  while kill -"$SIGNAL" "$pid" 2>/dev/null; do
    sent=$((sent + 1))
    sleep 0.002
  done
  echo "sent SIG$SIGNAL $sent times"
fi
# Generous for a loaded machine; the time it took is printed.
await_end "$pid" 300 0.1
end=$(date +%s%N)
[ -n "$status" ] || fail "the game did not end after SIG$SIGNAL"
pid=
echo "ended $(( (end - start) / 1000000 )) ms after SIG$SIGNAL"
[ "$status" -eq 0 ] || fail "the game ended with status $status"

[ -f KORODA.INI ] || fail "KORODA.INI was not written"
[ "$(tr -cd '\n' <KORODA.INI | wc -c)" -eq 14 ] || fail "KORODA.INI has not fourteen lines"
head -n 1 KORODA.INI | grep -q '^0' || fail "the run's settings were not written (the sound is on)"
if grep -q zzz KORODA.INI; then fail "the cancelled dialog's name was kept"; fi
# While another game holds the lock, the end does not wait for it: what the
# run played would go beside the file, and this run played nothing.
[ "$DIALOG" = locked ] ||
  grep -q koroda-statistics "$XDG_DATA_HOME/koroda/statistics.json" 2>/dev/null ||
  fail "the statistics were not saved"
grep '^koroda:' stderr.txt
echo "SIG$SIGNAL ended the game as its close box does"
