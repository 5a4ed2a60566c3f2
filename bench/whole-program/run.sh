#!/bin/bash
# The whole game measured against floors (floor/): a Qt 6 main window with a
# menu bar and a few labels, a Japanese main window (two menus, one label in
# IPAGothic, one button) and one empty QWidget, built beside it with the same
# Qt, run the same way on the same private Xvfb server, so that every figure
# is a ratio taken in one run.
#
#   bench/whole-program/run.sh [build-dir]        (default: build-pkg)
#
#   RUNS=10          start-up and memory runs of each program
#   PLAY_RUNS=3      runs of the computer game (and of the idle floor)
#   PLAY_SECONDS=30  how long each of those is measured (PLAY_RUNS=0: none)
#   CPUS=0,1         run both programs on these cores only (taskset), e.g.
#                    to see a two-core machine on a larger one
#
# Start-up: from just before the process is started until the X server
# reports the map of its main window (floor/../mapwait.c, which waits on the
# server's MapNotify events and polls nothing; every program alike).
# Memory: VmRSS 3 s after the start.
# CPU: utime + stime over PLAY_SECONDS of a game of four computer seats
# started with Ctrl+S, against the Latin floor left idle for as long.
# Goals: start-up at most 1.10 times the Japanese floor, memory at most 1.8
# times the bare QWidget, at most 2 % of one core during computer play. Exits 1 when one is
# missed, 2 when something needed is missing.
set -u
cd "$(dirname "$0")/../.."
src=$PWD
build=${1:-build-pkg}
case $build in /*) ;; *) build=$src/$build ;; esac
RUNS=${RUNS:-10}
PLAY_RUNS=${PLAY_RUNS:-3}
PLAY_SECONDS=${PLAY_SECONDS:-30}
out=$build/whole-program
mkdir -p "$out"

missing=()
for tool in Xvfb:xvfb xdotool:xdotool iconv:libc-bin getconf:libc-bin ${CPUS:+taskset:util-linux}; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || missing+=("${tool#*:}")
done
if ((${#missing[@]})); then
    echo "missing tools; install them with: apt-get install ${missing[*]}"
    exit 2
fi

echo "== building the game, the floors and the map-event timer in $build"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$out/configure.log" 2>&1 \
    && cmake --build "$build" --target koroda >"$out/build.log" 2>&1 \
    && cmake -S "$src/bench/whole-program/floor" -B "$build/whole-program-floor" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >>"$out/configure.log" 2>&1 \
    && cmake --build "$build/whole-program-floor" >>"$out/build.log" 2>&1 \
    || { echo "build failed, see $out/*.log"; exit 2; }
game=$build/app/koroda
floor=$build/whole-program-floor/koroda-floor
floor_ja=$build/whole-program-floor/koroda-floor-ja
floor_widget=$build/whole-program-floor/koroda-floor-widget
mapwait=$build/whole-program-floor/mapwait

scratch=$(mktemp -d /tmp/koroda-whole.XXXXXX)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# One private X server for the whole run. Sessions that share this machine's
# network but not its /tmp (other developers' sandboxes) see no lock file of
# each other's servers, only their abstract sockets in /proc/net/unix; a
# server started on a display that one of them uses opens only its file
# socket, and the programs would connect to the other one. So the display is
# one that neither a lock file nor a socket names, and a server that could
# not open every socket is replaced by one on the next display. The server
# does not reset when a program ends: a program started during the reset
# found no server to connect to.
free_display() {  # free_display FIRST: the first display from FIRST that nothing uses
    local n
    for ((n = $1; n < 1000; n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        echo "$n"
        return
    done
}
display=$((100 + RANDOM % 400))
for attempt in 1 2 3 4 5; do
    display=$(free_display "$display")
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    export DISPLAY=:$display
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
    if xdotool getdisplaygeometry >/dev/null 2>&1 && ! grep -qi 'failed\|already' "$scratch/xvfb.log"; then
        break
    fi
    kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    ((attempt < 5)) || { echo "no X server of its own"; cat "$scratch/xvfb.log"; exit 2; }
    display=$((display + 1))
done
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The game keeps its statistics and the computers' pace in the desktop's
# folders: those of the run, not the user's.
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
ticks_per_second=$(getconf CLK_TCK)

now_us() { local t=${EPOCHREALTIME/./}; echo $((10#$t)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# launch PROGRAM TITLE DIR: starts it in DIR through the map-event timer and
# waits for the timer's word that its window is mapped; sets pid, window
# and startup_ms.
launch() {
    local program=$1 title=$2 dir=$3 line
    exec {timer}< <(cd "$dir" && exec "$mapwait" "$title" ${CPUS:+taskset -c "$CPUS"} "$program" \
        2>>"$scratch/programs.log")
    timer_pid=$!
    if ! read -r -t 40 line <&"$timer"; then
        echo "$program showed no window"; tail -20 "$scratch/programs.log"; exit 2
    fi
    startup_ms=${line#startup_ms=}
    startup_ms=${startup_ms%% *}
    pid=${line#* pid=}
    pid=${pid%% *}
    window=${line##* window=}
}
stop() {
    kill "$pid" 2>/dev/null
    wait "$timer_pid" 2>/dev/null
    exec {timer}<&-
}
sleep_until() {  # sleep_until MICROSECONDS-SINCE-EPOCH
    local left=$(($1 - $(now_us)))
    ((left > 0)) && sleep "$(printf '%d.%06d' $((left / 1000000)) $((left % 1000000)))"
}

game_title='^Koroda Dice for Windows95'
floor_title='^Koroda floor$'
floor_ja_title='^Koroda floor ja$'
floor_widget_title='^Koroda floor widget$'

run_startup() {  # run_startup NAME PROGRAM TITLE
    local dir
    dir=$(mktemp -d "$scratch/wd.XXXXXX")
    local started
    started=$(now_us)
    launch "$2" "$3" "$dir"
    sleep_until $((started + 3000000))
    local rss
    rss=$(rss_kb "$pid")
    stop
    echo "$startup_ms" >>"$scratch/$1.startup"
    echo "$rss" >>"$scratch/$1.rss"
    printf '  %-12s start-up %7s ms   VmRSS at 3 s %7d kB\n' "$1" "$startup_ms" "$rss"
}

echo "== start-up and memory, $RUNS runs each (after one warm-up run of each)"
programs=(game floor floor-ja floor-widget)
declare -A program=([game]=$game [floor]=$floor [floor-ja]=$floor_ja [floor-widget]=$floor_widget)
declare -A title=([game]=$game_title [floor]=$floor_title [floor-ja]=$floor_ja_title
    [floor-widget]=$floor_widget_title)
for p in "${programs[@]}"; do run_startup warmup "${program[$p]}" "${title[$p]}" >/dev/null; done
# Each run takes the four in turn, starting from the next one each time, so
# that no program always follows the same other.
for i in $(seq "$RUNS"); do
    for k in 0 1 2 3; do
        p=${programs[$(((i + k) % 4))]}
        run_startup "$p" "${program[$p]}" "${title[$p]}"
    done
done

# Four computer seats (normal, steady, bold, normal), fair dice, sound on:
# the fourteen lines of the settings file in the Windows code page 932.
write_four_computers() {
    printf '%s\r\n' -1 4 "あなた" "並野凡太" "堅物岩子" "捨鉢一八" 1 2 3 1 0 0 0 0 \
        | iconv -f UTF-8 -t CP932 >"$1/KORODA.INI"
}

run_play() {  # run_play NAME PROGRAM TITLE
    local dir before after answered=0 end second
    dir=$(mktemp -d "$scratch/wd.XXXXXX")
    [ "$1" = game ] && write_four_computers "$dir"
    launch "$2" "$3" "$dir"
    sleep 1
    if [ "$1" = game ]; then
        xdotool windowfocus --sync "$window" key ctrl+s
    fi
    before=$(cpu_ticks "$pid")
    end=$(($(now_us) + PLAY_SECONDS * 1000000))
    for second in $(seq "$PLAY_SECONDS"); do
        sleep_until $((end - (PLAY_SECONDS - second) * 1000000))
        # A round that ends asks whether to go on: the game would idle in
        # the question, so it is answered (Enter is its Yes).
        if [ "$1" = game ] && (($(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l) > 1)); then
            xdotool key Return
            answered=$((answered + 1))
        fi
    done
    after=$(cpu_ticks "$pid")
    if [ "$1" = game ]; then
        import -window root "$out/play-$i.png" 2>/dev/null || true
    fi
    stop
    local permille=$(((after - before) * 100000 / ticks_per_second / PLAY_SECONDS))
    echo "$permille" >>"$scratch/$1.cpu"
    printf '  %-6s CPU %d.%03d %% of one core over %d s%s\n' "$1" $((permille / 1000)) $((permille % 1000)) \
        "$PLAY_SECONDS" "$( ((answered)) && echo ", $answered question(s) answered")"
}

((PLAY_RUNS)) && echo "== CPU over $PLAY_SECONDS s: the game with four computer seats, the floor idle; $PLAY_RUNS runs each"
rm -f "$out"/play-*.png
for i in $(seq "$PLAY_RUNS"); do
    run_play game "$game" "$game_title"
    run_play floor "$floor" "$floor_title"
done

game_startup=$(median <"$scratch/game.startup")
floor_startup=$(median <"$scratch/floor.startup")
ja_startup=$(median <"$scratch/floor-ja.startup")
widget_startup=$(median <"$scratch/floor-widget.startup")
game_rss=$(median <"$scratch/game.rss")
floor_rss=$(median <"$scratch/floor.rss")
ja_rss=$(median <"$scratch/floor-ja.rss")
widget_rss=$(median <"$scratch/floor-widget.rss")
game_cpu=$( ((PLAY_RUNS)) && median <"$scratch/game.cpu")
floor_cpu=$( ((PLAY_RUNS)) && median <"$scratch/floor.cpu")

verdict=0
judge() {  # judge TEXT OK
    if [ "$2" = 1 ]; then echo "  met     $1"; else echo "  MISSED  $1"; verdict=1; fi
}
{
    echo "== medians ($(date -u +%Y-%m-%dT%H:%MZ), ${CPUS:+cores $CPUS of }$(nproc) cores, Qt $(pkg-config --modversion Qt6Core 2>/dev/null))"
    echo "  (start-up to the X server's map event; ratios are the game's over each floor's median)"
    awk -v g="$game_startup" -v f="$floor_startup" -v j="$ja_startup" -v w="$widget_startup" 'BEGIN {
        printf "  start-up   game %6.1f ms   Japanese floor %6.1f ms (ratio %.2f, goal <= 1.10)\n", g, j, g / j
        printf "                                Latin floor %6.1f ms (ratio %.2f)   bare QWidget %6.1f ms (ratio %.2f)\n", f, g / f, w, g / w }'
    awk -v g="$game_rss" -v f="$floor_rss" -v j="$ja_rss" -v w="$widget_rss" 'BEGIN {
        printf "  VmRSS 3 s  game %6.1f MiB  bare QWidget %6.1f MiB (ratio %.2f, goal <= 1.8)\n", g / 1024, w / 1024, g / w
        printf "                                Latin floor %6.1f MiB (ratio %.2f)   Japanese floor %6.1f MiB (ratio %.2f)\n", f / 1024, g / f, j / 1024, g / j }'
    if ((PLAY_RUNS)); then
        awk -v g="$game_cpu" -v f="$floor_cpu" 'BEGIN {printf "  CPU        game %6.3f %%     floor %6.3f %% idle (goal: game <= 2 %% of one core)\n", g / 1000, f / 1000}'
    fi
} | tee "$out/results.txt"
judge "start-up" "$(awk -v g="$game_startup" -v f="$ja_startup" 'BEGIN {print (g <= 1.10 * f) ? 1 : 0}')"
judge "memory" "$(awk -v g="$game_rss" -v f="$widget_rss" 'BEGIN {print (g <= 1.8 * f) ? 1 : 0}')"
if ((PLAY_RUNS)); then
    judge "CPU in computer play" "$(awk -v g="$game_cpu" 'BEGIN {print (g <= 2000) ? 1 : 0}')"
    if compgen -G "$out/play-*.png" >/dev/null; then
        echo "  (screenshots of the games at their end: $out/play-*.png)"
    else
        echo "  (no screenshots of the games: they need ImageMagick's import, apt-get install imagemagick)"
    fi
fi
exit $verdict
