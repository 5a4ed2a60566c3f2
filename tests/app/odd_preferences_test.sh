#!/bin/sh
# The whole program with preferences.ini a FIFO, a link to a device node, or
# a file over its limit: the table shows all the same, the player is told
# why the preferences are the defaults, SIGTERM ends the game with status 0,
# and the file (or what the link names) is exactly as it was. The device
# node is one this test makes in its own folder (where mknod is allowed),
# never a real device, which a failing guard would destroy.
#
#   odd_preferences_test.sh path/to/koroda
#
# Needs a display and xdotool; without them it is skipped (77).
set -u
. "$(dirname "$0")/await_end.sh"
KORODA=$1
command -v xdotool >/dev/null || exit 77
[ -n "${DISPLAY:-}" ] || exit 77

home=$(mktemp -d)
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
prefs="$XDG_CONFIG_HOME/koroda/preferences.ini"
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

fail() {
  echo "$*"
  exit 1
}

# What the node is: its type, size and device numbers, as stat tells them.
node() {
  stat -c '%F %s %t:%T' "$1"
}

for case in fifo device large; do
  rm -rf "$XDG_CONFIG_HOME" "$home/run"
  mkdir -p "$XDG_CONFIG_HOME/koroda" "$home/run"
  cd "$home/run" || exit 1
  target=$prefs
  case $case in
    fifo) mkfifo "$prefs" ;;
    device)
      target="$home/device"
      if ! mknod "$target" c 1 3 2>/dev/null; then
        echo "skipped the device node: mknod is not allowed here"
        continue
      fi
      ln -s "$target" "$prefs"
      ;;
    large) truncate -s 100M "$prefs" ;;
  esac
  before=$(node "$target")

  env --default-signal=TERM "$KORODA" 2>stderr.txt &
  pid=$!
  start=$(date +%s%N)
  timeout 30 xdotool search --sync --onlyvisible --name 'Koroda Dice' >/dev/null ||
    fail "$case: the game's window did not appear"
  timeout 30 xdotool search --sync --onlyvisible --name '設定を保存できません' >/dev/null ||
    fail "$case: the player was not told"
  shown=$(date +%s%N)
  kill -TERM "$pid"
  await_end "$pid" 300 0.1
  [ -n "$status" ] || fail "$case: the game did not end after SIGTERM"
  pid=
  [ "$status" -eq 0 ] || fail "$case: the game ended with status $status"
  [ "$(node "$target")" = "$before" ] || fail "$case: the node is now $(node "$target")"
  [ "$case" != device ] || [ -L "$prefs" ] || fail "$case: the link was replaced"
  [ -f KORODA.INI ] || fail "$case: KORODA.INI was not written"
  echo "$case: told within $(( (shown - start) / 1000000 )) ms, status 0, left as it was"
done
