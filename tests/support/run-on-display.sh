#!/bin/sh
# Runs a test program on an X display of its own, with openbox managing its
# windows: titles as a window manager shows them and frames around windows
# only exist there. Exits with 77 (skipped) when Xvfb or openbox is missing.
set -eu

if ! command -v Xvfb >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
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

# Xvfb picks a free display number and writes it once it takes connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display"
DISPLAY=":$number"
export DISPLAY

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
