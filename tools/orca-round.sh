#!/bin/sh
# Plays a round of the game with Orca listening, as a blind player plays it,
# and prints every line Orca spoke, from its debug log (no sound is needed).
#
#   tools/orca-round.sh [build folder] [seconds]
#
# A person (seat 1) against three computers, 並野凡太 played by 名人. The
# players and cheat dialogs are read field by field first. In the round the player goes
# only by what the table tells, as Orca speaks it: waits for its turn,
# asks for the last computer turn again (R), throws (Return), takes the dice
# named as scoring (1 to 6), asks for the state and the hint once (I, H),
# and stops once a subtotal of 500 or more has been said (S). The lines
# are followed on the accessibility bus by the tests' listener (built with
# the tests), since Orca writes its log some seconds late. It runs on an X
# server of its own with openbox, in a D-Bus session of its own with the
# accessibility bus, the computers at their fastest pace, until a round has
# ended or the time is up (900 seconds). Orca (Debian's orca) is installed
# when missing, where the script may install packages.
set -eu

build="$(cd "${1:-build}" && pwd)"
limit="${2:-900}"
game="$build/app/koroda"
listener="$build/tests/support/atspi_listener"
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }
[ -x "$listener" ] || { echo "no $listener: build the tests first" >&2; exit 1; }
if ! command -v orca >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends orca >/dev/null
  else
    echo "orca is not installed (apt-get install orca)" >&2
    exit 1
  fi
fi
for tool in Xvfb openbox xdotool dbus-run-session; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
export KORODA_ORCA_WORK="$work"
export KORODA_ORCA_GAME="$game"
export KORODA_ORCA_LISTENER="$listener"
export KORODA_ORCA_LIMIT="$limit"
mkdir -p "$work/play" "$work/config/koroda" "$work/data" "$work/orca"

# The players and the pace, as the game keeps them: KORODA.INI written by
# the game itself at its first end, and the preferences beside it.
(cd "$work/play" && XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  QT_QPA_PLATFORM=offscreen "$game" >/dev/null 2>&1 & pid=$!; sleep 3; kill -TERM "$pid"; wait "$pid" || true)
[ -f "$work/play/KORODA.INI" ] || { echo "the game wrote no KORODA.INI" >&2; exit 1; }
# Four seats: あなた, 並野凡太 (AUTO-普通, played by 名人), 堅物岩子 and the fourth.
sed -i '2s/^[0-9]*/4/' "$work/play/KORODA.INI"
cat >"$work/config/koroda/preferences.ini" <<INI
[computers]
pace=fastest

[meijin]
settingsFile=$work/play/KORODA.INI
seat1=false
seat2=true
seat3=false
seat4=false
INI

cat >"$work/session" <<'SESSION'
#!/bin/sh
set -u
work="$KORODA_ORCA_WORK"
log="$work/orca.log"
export LC_ALL=C.UTF-8
# What the player did, for when a round goes wrong.
exec 2>"$work/trace"
set -x
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
HOME="$work/orca" orca --replace --debug-file="$log" >"$work/orca.out" 2>&1 &
orca=$!
# Orca writes its log in blocks, some seconds late: the player follows the
# same lines as they come on the accessibility bus, as the tests do.
"$KORODA_ORCA_LISTENER" >"$work/heard" 2>/dev/null &
listening=$!
sleep 6
cd "$work/play"
"$KORODA_ORCA_GAME" >"$work/game.out" 2>&1 &
game=$!
sleep 5
win="$(xdotool search --name 'Koroda Dice for Windows95' | head -n 1)"
xdotool windowactivate --sync "$win" 2>/dev/null || true

# What the table has told so far, one line each, as Orca says it.
said() { grep -a '^notification	' "$work/heard" | sed 's/^notification	/notification /'; }
heard=0
got=""
boxes=0
# Waits (up to five minutes: 名人 may think long in the last cycle) until the
# table tells a line matching the pattern after the last one acted
# on, and keeps it in $got (a function, not a subshell, so that what has been
# heard is remembered); a computer that goes out shows a message box, which
# Return closes, as a player would once Orca has read it.
await() {
  limit=$(( $(date +%s) + 300 ))
  while [ "$(date +%s)" -lt "$limit" ]; do
    new="$(said | tail -n +$((heard + 1)))"
    line="$(printf '%s\n' "$new" | grep -n -E "$1" | head -n 1)"
    if [ -n "$line" ]; then
      heard=$((heard + ${line%%:*}))
      got="${line#*:}"
      return 0
    fi
    if [ "$(grep -c '^showing	alert[^	]*	Congratulation!' "$work/heard")" -gt "$boxes" ]; then
      boxes=$((boxes + 1))
      sleep 1
      xdotool key Return
    fi
    sleep 0.3
  done
  return 1
}
key() { xdotool key "$@"; sleep 0.5; }
stop() { xdotool key s; sleep 0.8; }

# The players dialog first, read field by field, and left as it was.
key alt+g
key n
sleep 1
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do key Tab; done
key Escape
sleep 1
# The cheat dialog the same way, from OK round to OK, which confirms it.
key alt+o
key i
sleep 1
for _ in 1 2 3 4 5 6; do key Tab; done
key Return
sleep 1
key ctrl+s
asked=false
end=$(( $(date +%s) + KORODA_ORCA_LIMIT ))
while [ "$(date +%s)" -lt "$end" ]; do
  await '^notification (あなたの番です|.*第[0-9]+回戦　終了)' || break
  case "$got" in *回戦　終了*) break ;; esac
  key r
  while [ "$(date +%s)" -lt "$end" ]; do
    key Return
    await '^notification あなた: ' || break
    throw="$got"
    case "$throw" in *ポカ*) break ;; esac
    $asked || { key i; key h; asked=true; }
    case "$throw" in *ｵｰﾙ通し*) continue ;; esac
    for p in $(printf '%s\n' "$throw" | sed -n 's/.*点になるサイコロ: \(.*\)。.*/\1/p' | sed 's/番//g'); do
      key "$p"
    done
    # The person's own take says the subtotal; a computer's begins with its name.
    subtotal="$(said | grep -E '^notification [１２３４５６ ]+を取りました。取り点 ' | tail -n 1 |
      sed 's/.*取り点 \([0-9]*\)点.*/\1/')"
    if [ "${subtotal:-0}" -ge 500 ]; then
      stop
      break
    fi
  done
done
# No at the continue prompt, then the score history's button; then the last
# computer turn and the state once more, as the game has ended.
case "$got" in *回戦　終了*) ;; *) await '^notification .*第[0-9]+回戦　終了' || true ;; esac
sleep 2
key n
sleep 2
key Return
sleep 2
key r
key i
sleep 2
kill "$game" 2>/dev/null
kill "$orca" "$listening" 2>/dev/null
wait "$game" 2>/dev/null
wait "$orca" 2>/dev/null
openbox --exit
SESSION
chmod +x "$work/session"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; [ -n "${KORODA_ORCA_KEEP:-}" ] || rm -rf "$work"' EXIT INT TERM
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$work/display" ] && break; sleep 0.5; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
openbox --sm-disable --startup "dbus-run-session -- $work/session" >"$work/openbox.log" 2>&1 || true

# What Orca spoke, in order, an utterance a line (one of several lines, as a
# message box's text, joined by blanks).
awk -v q="'" '
  {
    at = index($0, "SPEECH OUTPUT: " q)
    if (!open && at) { said = substr($0, at + 16); open = 1 }
    else if (open) { line = $0; sub(/^ +/, "", line); said = said " " line }
    else next
    if (said ~ (q "( *[{]" q "established.*)?$")) {
      sub(q " *[{]" q "established.*$", "", said)
      sub(q "$", "", said)
      if (said !~ /^ *$/) print said
      open = 0
    }
  }' "$work/orca.log"
