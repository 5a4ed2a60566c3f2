#!/bin/sh
# A polite request to end that comes while the game is still starting,
# before its table is shown, ends it with status 0 and KORODA.INI written,
# as a close of the table would. The signal is sent as soon as main() has
# begun, seen from outside in /proc: SIGTERM caught, or the file-size signal
# ignored, whichever main() does first; and then after a few delays further
# into the start. (Before main() the loader runs, and nothing can catch a
# signal yet.)
#
#   start_up_signal_test.sh path/to/koroda
#
# Needs a display and /proc; without them it is skipped (77).
set -u
. "$(dirname "$0")/await_end.sh"
KORODA=$1
[ -n "${DISPLAY:-}" ] || exit 77
[ -r /proc/self/status ] || exit 77

home=$(mktemp -d)
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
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

# has PID MASK BIT: whether the signal mask MASK (SigCgt, SigIgn) of the
# process has the bit, looked at in its last eight hex digits, which the
# shell's arithmetic takes whole.
has() {
  mask=$(awk -v m="$2:" '$1 == m { print $2 }' "/proc/$1/status" 2>/dev/null)
  [ -n "$mask" ] || return 1
  low=$(printf '%s' "$mask" | tail -c 8)
  [ $((0x$low & $3)) -ne 0 ]
}
# SIGTERM is 15, SIGXFSZ 25: bits 14 and 24.
in_main() {
  has "$1" SigCgt 0x4000 || has "$1" SigIgn 0x1000000
}

for delay in 0 0.05 0.15 0.25; do
  dir="$home/run-$delay"
  mkdir -p "$dir"
  cd "$dir" || exit 1
  env --default-signal=TERM "$KORODA" 2>stderr.txt &
  pid=$!
  caught=
  for _ in $(seq 1 3000); do
    if in_main "$pid"; then
      caught=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.001
  done
  [ -n "$caught" ] || fail "the game's main() never began"
  [ "$delay" = 0 ] || sleep "$delay"
  kill -TERM "$pid"
  await_end "$pid" 300 0.1
  [ -n "$status" ] || fail "the game did not end after SIGTERM ${delay} s into its start"
  pid=
  [ "$status" -eq 0 ] || fail "SIGTERM ${delay} s into the start: status $status"
  [ -f KORODA.INI ] || fail "SIGTERM ${delay} s into the start: KORODA.INI was not written"
  [ "$(tr -cd '\n' <KORODA.INI | wc -c)" -eq 14 ] ||
    fail "SIGTERM ${delay} s into the start: KORODA.INI has not fourteen lines"
  echo "SIGTERM ${delay} s into main(): status 0, KORODA.INI written"
done
