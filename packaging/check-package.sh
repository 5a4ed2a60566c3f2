#!/bin/bash
# Builds the game, installs it into a scratch prefix and a DESTDIR, checks the
# layout and the desktop files, makes the Debian package, checks its control
# data and runs lintian, then installs the package with apt, starts the
# installed /usr/games/koroda under Xvfb in an empty working directory (it must
# find its sounds and help file in /usr/share/koroda and write KORODA.INI where
# it was started) and removes the package again.
#
#   packaging/check-package.sh [build-dir]      (default: build-pkg)
#
# The apt steps need root; without it they are skipped and said so. The
# package names its maintainer from CPACK_PACKAGE_CONTACT, or DEBFULLNAME and
# DEBEMAIL; without either it is made for this check alone, under a stand-in
# at the reserved .invalid domain, and thrown away with the scratch folder.
# KEEP_SCRATCH=1 keeps the scratch folder (the run's strace log and output).
set -u
cd "$(dirname "$0")/.."
src=$PWD
build=${1:-build-pkg}
case $build in /*) ;; *) build=$src/$build ;; esac
app_id=io.github.korodadice.koroda
scratch=$(mktemp -d /tmp/koroda-check.XXXXXX)
failures=0
trap '[ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT

ok() { echo "  ok    $*"; }
bad() { echo "  FAIL  $*"; failures=$((failures + 1)); }
skip() { echo "  skip  $*"; }
check() { local what=$1; shift; if "$@" >"$scratch/out" 2>&1; then ok "$what"; else bad "$what"; sed 's/^/        /' "$scratch/out"; fi; }
have() { command -v "$1" >/dev/null 2>&1; }

contact=${CPACK_PACKAGE_CONTACT:-}
if [ -z "$contact" ] && [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
    contact="$DEBFULLNAME <$DEBEMAIL>"
fi
[ -n "$contact" ] || contact="Package check <package-check@koroda.invalid>"

echo "== build ($build)"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCPACK_PACKAGE_CONTACT="$contact" >"$scratch/configure.log" 2>&1 \
    || { cat "$scratch/configure.log"; exit 1; }
programs=(koroda koroda-sim)
cmake --build "$build" --target "${programs[@]}" >"$scratch/build.log" 2>&1 \
    || { tail -30 "$scratch/build.log"; exit 1; }
ok "built ${programs[*]}"

# The files every install must lay out, relative to the prefix. The sound
# module is private to the game, in a folder of its own under the multiarch
# library folder, so that the package runs no ldconfig for it.
multiarch=$(sed -n 's/^ *set(CMAKE_LIBRARY_ARCHITECTURE "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake | head -n 1)
expected=(
    games/koroda
    games/koroda-sim
    lib/$multiarch/koroda/koroda-sound.so
    share/koroda/{KARAKARA,PIRO2,PAPA,CHIME,KANE3,BEL2,KAN1,DING}.WAV
    share/koroda/KORODA.HLP
    share/koroda/two-seat-values.bin
    share/applications/$app_id.desktop
    share/metainfo/$app_id.metainfo.xml
    share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$app_id.png
    share/icons/hicolor/scalable/apps/$app_id.svg
    share/man/man6/koroda.6
    share/man/man6/koroda-sim.6
    share/doc/koroda/copyright
)
layout() {  # layout ROOT: every expected file under ROOT
    local root=$1 f missing=0
    for f in "${expected[@]}"; do
        [ -f "$root/$f" ] || { echo "missing $f"; missing=1; }
    done
    return $missing
}

echo "== cmake --install"
cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
check "layout under --prefix" layout "$scratch/prefix"
DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
check "layout under DESTDIR with prefix /usr" layout "$scratch/destdir/usr"
p=$scratch/prefix

icon_sizes() {
    local s
    for s in 16 32 48 64 128 256; do
        file "$p/share/icons/hicolor/${s}x${s}/apps/$app_id.png" | grep -q "PNG image data, $s x $s," \
            || { echo "the ${s}x${s} icon is not a $s by $s PNG"; return 1; }
    done
    grep -q '<svg' "$p/share/icons/hicolor/scalable/apps/$app_id.svg"
}
check "icons are PNGs of their sizes and an SVG" icon_sizes

# The installed koroda-sim finds the two-seat values in the data folder: with
# them the round expert plays otherwise than the turn expert from a round's
# first turn on, and the first seat of the order gains or loses something.
two_seat_values() {
    (cd "$scratch" && "$p/games/koroda-sim" --rounds 200 --seats meijin,expert --gain 1 \
        --seed 1 --jobs 1 --csv) >"$scratch/gain.csv" || return 1
    grep -q '^1,100,' "$scratch/gain.csv" && ! grep -qx '1,100,0.00,0.00' "$scratch/gain.csv"
}
check "koroda-sim plays by the two-seat values in share/koroda" two_seat_values

desktop=$p/share/applications/$app_id.desktop
desktop_entry() {
    grep -qx 'Categories=Game;BoardGame;' "$desktop" && grep -q '^Name\[ja\]=.' "$desktop" \
        && grep -q '^Comment\[ja\]=.' "$desktop" && grep -qx "Icon=$app_id" "$desktop" \
        && grep -qx 'Exec=koroda' "$desktop"
}
check "desktop entry: Japanese Name and Comment, Game;BoardGame;" desktop_entry
if have desktop-file-validate; then
    check "desktop-file-validate" desktop-file-validate "$desktop"
else
    skip "desktop-file-validate (apt-get install desktop-file-utils)"
fi

metainfo=$p/share/metainfo/$app_id.metainfo.xml
metainfo_content() {
    grep -q '<content_rating type="oars-1.1">' "$metainfo" && grep -q '<summary xml:lang="ja">' "$metainfo"
}
check "metainfo: content rating, Japanese summary" metainfo_content
if have appstreamcli; then
    # --no-net: the machine that checks may have no network; the URLs are
    # checked by whoever publishes the release.
    check "appstreamcli validate --pedantic" appstreamcli validate --no-net --pedantic "$metainfo"
else
    skip "appstreamcli validate (apt-get install appstream)"
fi
if have man; then
    for page in koroda.6 koroda-sim.6; do
        check "manual page $page formats without warnings" \
            bash -c "! (LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$p/share/man/man6/$page' 2>&1 >/dev/null | grep .)"
    done
fi

echo "== cpack -G DEB"
rm -f "$build"/koroda_*.deb
(cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$build"/koroda_*.deb)
ok "made $deb"
dpkg-deb -I "$deb" >"$scratch/control"
depends=$(sed -n 's/^ Depends: //p' "$scratch/control")
echo "        Depends: $depends"
declared() {
    local d
    for d in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 qt6-qpa-plugins \
             qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho; do
        grep -qE "(^|, )$d( |,|$)" <<<"$depends" || { echo "no dependency on $d"; return 1; }
    done
}
check "dependencies declared (Qt 6 by shlibdeps, plug-ins, translations, fonts)" declared
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./usr/||' >"$scratch/contents"
deb_layout() {
    local f
    for f in "${expected[@]}"; do
        case $f in share/man/*) f=$f.gz ;; esac
        grep -qx "$f" "$scratch/contents" || { echo "missing $f"; return 1; }
    done
    grep -qx share/doc/koroda/changelog.gz "$scratch/contents"
}
check "package contents (manual pages compressed, changelog)" deb_layout
if have lintian; then
    # Errors and warnings fail; the informational tags are shown.
    lintian --pedantic -I "$deb" >"$scratch/lintian" 2>/dev/null
    sed 's/^/        /' "$scratch/lintian"
    if grep -qE '^[EW]: ' "$scratch/lintian"; then bad "lintian: errors or warnings"; else ok "lintian"; fi
else
    skip "lintian (apt-get install lintian)"
fi

echo "== the installed package"
if [ "$(id -u)" != 0 ]; then
    skip "apt-get install needs root"
elif dpkg -s koroda >/dev/null 2>&1; then
    skip "a koroda package is installed already; remove it first"
else
    missing_tools=()
    for t in xvfb-run xdotool strace; do have $t || missing_tools+=("$t"); done
    if ((${#missing_tools[@]})); then
        skip "running it needs ${missing_tools[*]} (apt-get install xvfb xdotool strace)"
    fi
    check "apt-get install ./$(basename "$deb")" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
    if ((${#missing_tools[@]} == 0)) && [ -x /usr/games/koroda ]; then
        run=$scratch/run
        mkdir -p "$run"
        cat >"$scratch/session.sh" <<'EOF'
cd "$1"
# The game's own files (pace, statistics) stay in the scratch folder.
export XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data"
strace -f -qq -e trace=openat -e status=successful -o strace.log /usr/games/koroda 2>koroda.err &
pid=$!
for i in $(seq 200); do
    w=$(xdotool search --onlyvisible --name '^Koroda Dice' 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.05
done
[ -n "$w" ] || { echo "no window"; kill $pid; exit 1; }
sleep 1
# The sounds are loaded once the table is drawn, in no fixed order; under
# strace on a busy machine that can take a while, so wait for all eight.
for i in $(seq 400); do
    [ "$(grep -o '/usr/share/koroda/[A-Z0-9]*\.WAV".* = [0-9]' strace.log 2>/dev/null |
        cut -d'"' -f1 | sort -u | wc -l)" -ge 8 ] && break
    sleep 0.05
done
xdotool windowfocus --sync "$w" key F1
for i in $(seq 100); do
    xdotool search --onlyvisible --name 'ヘルプ' >/dev/null 2>&1 && break
    sleep 0.05
done
xdotool search --onlyvisible --name 'ヘルプ' >help-window 2>/dev/null
xdotool windowfocus --sync "$w" key alt+g
sleep 0.3
xdotool key x
for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
kill -0 $pid 2>/dev/null && { echo "still running after 終了"; kill $pid; }
wait $pid
EOF
        timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' bash "$scratch/session.sh" "$run" >"$scratch/out" 2>&1
        sounds_found() {
            local s
            for s in KARAKARA PIRO2 PAPA CHIME KANE3 BEL2 KAN1 DING; do
                grep -q "\"/usr/share/koroda/$s.WAV\".* = [0-9]" "$run/strace.log" || { echo "$s.WAV not opened"; return 1; }
            done
        }
        check "the sounds are read from /usr/share/koroda" sounds_found
        check "F1 opens the help file from /usr/share/koroda" \
            bash -c "grep -q '\"/usr/share/koroda/KORODA.HLP\".* = [0-9]' '$run/strace.log' && [ -s '$run/help-window' ]"
        check "closing writes KORODA.INI (CR LF, 14 lines) in the working directory" \
            bash -c "[ \$(grep -c \$'\\r\$' '$run/KORODA.INI') = 14 ]"
    fi
    check "apt-get remove -y koroda" env DEBIAN_FRONTEND=noninteractive apt-get remove -y koroda
    check "nothing of it left in /usr" bash -c '! [ -e /usr/games/koroda ] && ! [ -e /usr/share/koroda ]'
fi

echo
if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "all checks passed"
