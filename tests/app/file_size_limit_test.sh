#!/bin/sh
# Under a file-size limit (ulimit -f) the whole program, closed from its menu,
# fails the save with its message and ends normally, and the old settings
# file stays whole. Without the signal ignored, the kernel killed it at the
# save (exit status 153) and the message never came.
#
#   file_size_limit_test.sh path/to/koroda
#
# Needs a display, xdotool and prlimit; without them it is skipped (77).
set -u
KORODA=$1
command -v xdotool >/dev/null && command -v prlimit >/dev/null || exit 77
[ -n "${DISPLAY:-}" ] || exit 77

dir=$(mktemp -d)
# The program's own files (pace, statistics) go to a scratch home, never the
# user's, and not beside KORODA.INI.
home=$(mktemp -d)
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$dir" "$home"
}
trap cleanup EXIT
cd "$dir" || exit 1
printf '0\r\n3\r\nold\r\n' >KORODA.INI
cp KORODA.INI expected

# Four bytes is less than any settings file; the program's own output goes
# nowhere, so that the limit is met only by the save.
prlimit --fsize=4 "$KORODA" >/dev/null 2>&1 &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'Koroda Dice' | head -n 1)
if [ -z "$wid" ]; then
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the game ended before its window appeared, with status $?"
  else
    echo "the game's window did not appear"
  fi
  pid=
  exit 1
fi

# "終了(&X)" in the "ｹﾞｰﾑ(&G)" menu, tried again while the machine is slow.
box=
for _ in 1 2 3 4 5 6 7 8 9 10; do
  kill -0 "$pid" 2>/dev/null || break
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key --clearmodifiers alt+g
  sleep 0.5
  xdotool key x
  # The statistics cannot be saved under the limit either: that message
  # comes first.
  stats=$(timeout 3 xdotool search --sync --onlyvisible --name '成績を保存できません' | head -n 1)
  [ -n "$stats" ] && xdotool windowfocus --sync "$stats" 2>/dev/null && xdotool key Return
  box=$(timeout 3 xdotool search --sync --onlyvisible --name '設定を保存できません' | head -n 1)
  [ -n "$box" ] && break
done
[ -n "$box" ] || echo "no save-failed message was shown"
[ -n "$box" ] && xdotool windowfocus --sync "$box" 2>/dev/null && xdotool key Return

status=
for i in $(seq 1 60); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    break
  fi
  # A key press lost on a slow machine is pressed again.
  [ -n "$box" ] && [ $((i % 6)) -eq 0 ] && xdotool key Return
  sleep 0.5
done
pid=
[ -n "$status" ] || { echo "the game did not end"; exit 1; }
[ "$status" -eq 0 ] || { echo "the game ended with status $status"; exit 1; }
[ -n "$box" ] || exit 1
cmp -s KORODA.INI expected || { echo "the old settings file was changed"; exit 1; }
[ "$(ls -A | wc -l)" -eq 2 ] || { echo "files were left behind:"; ls -A; exit 1; }
echo "the save failed with its message, and the old file is whole"
