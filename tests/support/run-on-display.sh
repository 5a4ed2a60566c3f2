#!/bin/sh
# Runs a test program where it can open real windows:
#
#   run-on-display.sh [--openbox] [--screen WxH] [--own-server] [--accessibility] program [argument...]
#
# On the session's display when there is one; without one, or with
# --openbox, --screen or --own-server, on an X server of its own (Xvfb, 1280x1024 at 24
# bits unless --screen gives another size), ended afterwards. Xvfb picks a
# free display itself, so that any number of these can start at once. With --openbox, openbox manages the windows there:
# titles as a window manager shows them and frames around windows only exist
# then. With --accessibility the program runs in a D-Bus session of its own
# with the accessibility bus started, where the machine has one
# (at-spi2-core): Qt reports accessibility changes only while that bus is up.
# Exits with 77 (skipped) when Xvfb, or openbox for --openbox, is missing.
set -eu

openbox=false
own=false
accessibility=false
screen=""
while [ $# -gt 0 ]; do
  case "$1" in
    --openbox) openbox=true; shift ;;
    --own-server) own=true; shift ;;
    --screen) screen="$2"; shift 2 ;;
    --accessibility) accessibility=true; shift ;;
    *) break ;;
  esac
done

# The program, in a session with the accessibility bus where asked and possible.
run() {
  if $accessibility && command -v dbus-run-session >/dev/null 2>&1 &&
    command -v dbus-send >/dev/null 2>&1 &&
    { [ -x /usr/libexec/at-spi-bus-launcher ] || [ -x /usr/lib/at-spi2-core/at-spi-bus-launcher ]; }; then
    dbus-run-session -- sh -c 'dbus-send --session --print-reply --dest=org.a11y.Bus \
      /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; exec "$@"' sh "$@"
  else
    "$@"
  fi
}

if [ -n "${DISPLAY:-}" ] && ! $openbox && ! $own && [ -z "$screen" ]; then
  status=0
  run "$@" || status=$?
  exit "$status"
fi

if ! command -v Xvfb >/dev/null 2>&1 || { $openbox && ! command -v openbox >/dev/null 2>&1; }; then
  echo "Xvfb or openbox is not installed: skipped"
  exit 77
fi

work="$(mktemp -d)"
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb writes the display number it took once it takes connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen:-1280x1024}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display" || true
if [ -z "${number:-}" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$number"
export DISPLAY

if ! $openbox; then
  status=0
  run "$@" || status=$?
  exit "$status"
fi

# The packaged configuration, not the user's, so that every run sees the same
# theme and title font.
XDG_CONFIG_HOME="$work/config"
export XDG_CONFIG_HOME

# openbox runs the test once it manages the screen, in a folder of its own
# choosing (so the test goes back to ours first), and once the test is done,
# is asked to leave.
KORODA_TEST_FOLDER="$(pwd)"
export KORODA_TEST_FOLDER
cat >"$work/run" <<RUN
#!/bin/sh
cd "\$KORODA_TEST_FOLDER" || exit 1
"\$@" >"$work/output" 2>&1
echo \$? >"$work/status"
exec openbox --exit
RUN
chmod +x "$work/run"
quoted=""
for arg in "$@"; do
  quoted="$quoted '$(printf '%s' "$arg" | sed "s/'/'\\\\''/g")'"
done
openbox --sm-disable --startup "$work/run$quoted" >"$work/openbox.log" 2>&1 || true

if [ -f "$work/output" ]; then cat "$work/output"; fi
if [ ! -s "$work/status" ]; then
  echo "openbox did not run the test:" >&2
  cat "$work/openbox.log" "$work/xvfb.log" >&2
  exit 1
fi
exit "$(cat "$work/status")"
