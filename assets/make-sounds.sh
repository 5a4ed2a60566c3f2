#!/bin/bash
# Synthesises the game's sound effects with sox.
#
#   assets/make-sounds.sh [OUTPUT_DIR]      (default: assets/sounds)
#
# Every file is 16-bit mono PCM at 44100 Hz, normalised to a peak of -2 dBFS
# (the ding -5 dBFS), with short fades at both ends. sox runs with -R (fixed
# random seed) and no dither, so the files come out the same on every run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/sounds}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=44100
# Intermediate files are 32-bit float so that mixing never clips before the
# final normalisation.
SYN=(sox -R -D -n -r "$RATE" -c 1 -e floating-point -b 32)
FLT=(-e floating-point -b 32)

# sine_decay FILE LENGTH FREQ T60 [AMP]
# A sine that dies away exponentially, falling 60 dB in T60 seconds: sox's
# logarithmic fade falls by about 105 dB over its length.
sine_decay() {
    local file=$1 len=$2 freq=$3 t60=$4 amp=${5:-1}
    local fl cut
    fl=$(awk -v t="$t60" 'BEGIN { printf "%.4f", t * 1.75 }')
    cut=$(awk -v t="$fl" -v l="$len" 'BEGIN { printf "%.4f", l < t ? l : t }')
    "${SYN[@]}" "$file" synth "$fl" sine "$freq" vol "$amp" \
        fade h 0.002 fade l 0 "$fl" "$fl" trim 0 "$cut" fade h 0 "$cut" 0.03
}

# harmonic FILE LENGTH FREQ ATTACK RELEASE AMP1 AMP2 ... : a tone of the first
# harmonics of FREQ with the given amplitudes under one envelope.
harmonic() {
    local file=$1 len=$2 freq=$3 attack=$4 release=$5
    shift 5
    local n=$# i=1 types=() mix="" total
    # Levels are scaled to sum to 1, so the tone never clips.
    total=$(printf '%s\n' "$@" | awk '{ s += $1 } END { print s }')
    for a in "$@"; do
        types+=(sine "$(awk -v f="$freq" -v i=$i 'BEGIN { printf "%.3f", f * i }')")
        mix+="${mix:+,}${i}v$(awk -v a="$a" -v t="$total" 'BEGIN { printf "%.4f", a / t }')"
        i=$((i + 1))
    done
    sox -R -D -r $RATE -c "$n" -n -r $RATE -c 1 "${FLT[@]}" "$file" synth "$len" "${types[@]}" \
        remix "$mix" fade q "$attack" "$len" "$release"
}

# at FILE SECONDS: FILE shifted later by SECONDS (written in place).
at() {
    sox "$1" "${FLT[@]}" "$1.tmp.wav" pad "$2"
    mv "$1.tmp.wav" "$1"
}

# mix OUT FILE...: the files mixed, each at 1/N so that the sum cannot clip
# (sox clips inside a chain even when the files are floating point).
mix() {
    local o=$1
    shift
    if [ $# -eq 1 ]; then
        cp "$1" "$o"
    else
        sox -m "$@" "${FLT[@]}" "$o"
    fi
}

# finish IN NAME LENGTH [EFFECTS...]: add half a second of silence for the
# effects' tails, bring the level to -10 dBFS (headroom for the effects),
# apply the effects, cut to LENGTH, fade the ends, normalise to a peak of
# PEAK dBFS (default -2) and write the 16-bit file.
finish() {
    local in=$1 name=$2 len=$3
    shift 3
    sox "$in" "${FLT[@]}" "$in.pad.wav" pad 0 0.5
    sox "$in.pad.wav" "${FLT[@]}" "$in.fx.wav" gain -n -10 "$@"
    sox -D "$in.fx.wav" -r $RATE -c 1 -e signed-integer -b 16 "$out/$name" \
        trim 0 "$len" fade h 0.003 "$len" 0.04 gain -n "${PEAK:--2}"
}

# A bell: partials (ratio to the strike note, relative level, T60 factor),
# the higher ones dying faster. Two nearly equal partials beat slowly, which
# gives metal its shimmer.
# bell FILE LENGTH FREQ T60 RATIO:AMP:DECAY...
bell() {
    local file=$1 len=$2 freq=$3 t60=$4
    shift 4
    local parts=() k=0
    for partial in "$@"; do
        IFS=: read -r ratio amp dec <<<"$partial"
        local f t
        f=$(awk -v a="$freq" -v r="$ratio" 'BEGIN { printf "%.3f", a * r }')
        t=$(awk -v a="$t60" -v d="$dec" 'BEGIN { printf "%.4f", a * d }')
        sine_decay "$work/bp$k.wav" "$len" "$f" "$t" "$amp"
        parts+=("$work/bp$k.wav")
        k=$((k + 1))
    done
    mix "$file" "${parts[@]}"
}

# The click of a struck surface: a few milliseconds of band-passed noise.
# click FILE CENTRE WIDTH LENGTH AMP
click() {
    "${SYN[@]}" "$1" synth "$4" noise vol "$5" bandpass "$2" "$3" fade h 0.0005 "$4" "$(awk -v l="$4" 'BEGIN { printf "%.4f", l - 0.0006 }')"
}

# ---------------------------------------------------------------------------
# DING.WAV: a short soft ding for an ordinary scoring throw.
bell "$work/ding.wav" 0.7 1318.51 0.55 \
    1:1:1 2.0:0.22:0.6 3.01:0.08:0.35 4.16:0.04:0.25 1.003:0.5:1
# It sounds after almost every throw, so it stays a little quieter.
PEAK=-5 finish "$work/ding.wav" DING.WAV 0.62 lowpass 5000

# ---------------------------------------------------------------------------
# BEL2.WAV: a bright bell rung twice, for a throw in which every die scores
# and for going out.
bell "$work/b1.wav" 1.0 1567.98 0.9 \
    1:1:1 1.004:0.6:1 2.0:0.45:0.7 2.76:0.3:0.5 4.07:0.18:0.35 5.4:0.1:0.25
cp "$work/b1.wav" "$work/b2.wav"
at "$work/b2.wav" 0.19
click "$work/bc1.wav" 5000 2000 0.006 0.5
cp "$work/bc1.wav" "$work/bc2.wav"
at "$work/bc2.wav" 0.19
mix "$work/bel2.wav" "$work/b1.wav" "$work/b2.wav" "$work/bc1.wav" "$work/bc2.wav"
finish "$work/bel2.wav" BEL2.WAV 1.05 reverb 25 50 60

# ---------------------------------------------------------------------------
# CHIME.WAV: a rising four-note chime for four and five of a kind.
notes=(1046.50 1318.51 1567.98 2093.00)
parts=()
for i in 0 1 2 3; do
    t60=$(awk -v i=$i 'BEGIN { printf "%.3f", 0.55 + 0.15 * i }')
    bell "$work/ch$i.wav" 1.1 "${notes[$i]}" "$t60" 1:1:1 2.0:0.3:0.5 3.0:0.1:0.3 4.2:0.05:0.2 1.002:0.4:1
    at "$work/ch$i.wav" "$(awk -v i=$i 'BEGIN { printf "%.3f", 0.11 * i }')"
    parts+=("$work/ch$i.wav")
done
mix "$work/chime.wav" "${parts[@]}"
finish "$work/chime.wav" CHIME.WAV 1.2 reverb 30 50 70

# ---------------------------------------------------------------------------
# PIRO2.WAV: a short bright fanfare, a quick rising run into a held chord.
run=(783.99 1046.50 1318.51 1567.98)
parts=()
for i in 0 1 2 3; do
    harmonic "$work/pr$i.wav" 0.1 "${run[$i]}" 0.006 0.05 1 0.45 0.25 0.12 0.06
    at "$work/pr$i.wav" "$(awk -v i=$i 'BEGIN { printf "%.3f", 0.075 * i }')"
    parts+=("$work/pr$i.wav")
done
chord=(1046.50 1318.51 1567.98 2093.00)
levels=(0.8 0.6 0.6 0.9)
for i in 0 1 2 3; do
    harmonic "$work/pc$i.wav" 0.85 "${chord[$i]}" 0.012 0.55 1 0.4 0.2 0.1 0.05
    sox "$work/pc$i.wav" "${FLT[@]}" "$work/pcv$i.wav" vol "${levels[$i]}" tremolo 6.5 18
    at "$work/pcv$i.wav" 0.30
    parts+=("$work/pcv$i.wav")
done
mix "$work/piro.wav" "${parts[@]}"
finish "$work/piro.wav" PIRO2.WAV 1.3 lowpass 7000 reverb 20 50 50

# ---------------------------------------------------------------------------
# PAPA.WAV: two brassy chord hits, a short "pa" and a longer "paa", for a
# straight and for three pairs.
voices=(261.63 392.00 523.25 659.25 783.99)
vlev=(0.9 0.7 0.8 0.6 0.5)
brass() {  # brass FILE LENGTH RELEASE
    local parts=() i
    for i in 0 1 2 3 4; do
        # Many harmonics, slowly falling: the bite of a brass section; a tiny
        # detune between voices keeps the chord from sounding like an organ.
        harmonic "$work/br$i.wav" "$2" "${voices[$i]}" 0.018 "$3" 1 0.8 0.65 0.5 0.38 0.28 0.2 0.14 0.1 0.07
        sox "$work/br$i.wav" "${FLT[@]}" "$work/brv$i.wav" vol "${vlev[$i]}"
        parts+=("$work/brv$i.wav")
    done
    mix "$1" "${parts[@]}"
    sox "$1" "${FLT[@]}" "$1.f.wav" lowpass 3200 overdrive 4 10
    mv "$1.f.wav" "$1"
}
brass "$work/pa1.wav" 0.16 0.07
brass "$work/pa2.wav" 0.5 0.32
at "$work/pa2.wav" 0.21
mix "$work/papa.wav" "$work/pa1.wav" "$work/pa2.wav"
finish "$work/papa.wav" PAPA.WAV 0.95 reverb 30 50 60

# ---------------------------------------------------------------------------
# KANE3.WAV: a low temple bell struck three times, for the -1000 penalty.
bell "$work/k.wav" 1.0 174.61 1.4 \
    1:1:1 1.006:0.7:1 2.0:0.55:0.7 2.42:0.35:0.55 3.0:0.3:0.45 4.17:0.2:0.3 5.43:0.12:0.22 0.5:0.35:1.2
sox "$work/k.wav" "${FLT[@]}" "$work/kf.wav" lowpass 2200
click "$work/kc.wav" 900 600 0.012 0.6
mix "$work/ks.wav" "$work/kf.wav" "$work/kc.wav"
parts=()
for i in 0 1 2; do
    cp "$work/ks.wav" "$work/ks$i.wav"
    at "$work/ks$i.wav" "$(awk -v i=$i 'BEGIN { printf "%.3f", 0.36 * i }')"
    parts+=("$work/ks$i.wav")
done
mix "$work/kane.wav" "${parts[@]}"
finish "$work/kane.wav" KANE3.WAV 1.6 reverb 35 50 70

# ---------------------------------------------------------------------------
# KAN1.WAV: one dull clank, a bust: inharmonic partials that die quickly, and
# a thud.
bell "$work/kan.wav" 0.5 311.13 0.28 \
    1:1:1 1.83:0.7:0.8 2.61:0.55:0.6 3.93:0.3:0.4 5.1:0.15:0.3
click "$work/kanc.wav" 600 500 0.02 0.8
mix "$work/kan1.wav" "$work/kan.wav" "$work/kanc.wav"
finish "$work/kan1.wav" KAN1.WAV 0.45 lowpass 2500

# ---------------------------------------------------------------------------
# KARAKARA.WAV: dice rattling in a shaken cup, 1.2 s. The cup changes
# direction every 0.2 s (the shaking frames go 2, 1, 3, 1); each change throws
# the dice against the wall in a burst of clicks, with a few stray ones
# between. Click times and pitches come from a fixed-seed generator.
seed=12345
# rnd MAX: puts the next integer in [0, MAX) of a small LCG into r. (Not a
# command substitution: that would run in a subshell and lose the seed.)
rnd() {
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
    r=$(((seed / 65536) % $1))
}
parts=()
n=0
for burst in 0 1 2 3 4 5; do
    start=$((burst * 200 + 8))
    # A soft knock of the dice against the cup wall starts each burst.
    "${SYN[@]}" "$work/kk$burst.wav" synth 0.05 sine 180 vol 0.5 fade h 0.002 0.05 0.045
    at "$work/kk$burst.wav" "$(awk -v m=$start 'BEGIN { printf "%.3f", m / 1000 }')"
    parts+=("$work/kk$burst.wav")
    rnd 4
    count=$((6 + r))
    for ((c = 0; c < count; c++)); do
        rnd 110
        ms=$((start + r))
        rnd 2600
        centre=$((1700 + r))
        rnd 100
        amp=$(awk -v r="$r" 'BEGIN { printf "%.2f", 0.45 + r / 180 }')
        rnd 700
        click "$work/kr$n.wav" "$centre" "$((500 + r))" 0.018 "$amp"
        at "$work/kr$n.wav" "$(awk -v m=$ms 'BEGIN { printf "%.3f", m / 1000 }')"
        parts+=("$work/kr$n.wav")
        n=$((n + 1))
    done
    for ((c = 0; c < 2; c++)); do
        rnd 80
        ms=$((start + 110 + r))
        rnd 1800
        click "$work/kr$n.wav" "$((2200 + r))" 800 0.014 0.3
        at "$work/kr$n.wav" "$(awk -v m=$ms 'BEGIN { printf "%.3f", m / 1000 }')"
        parts+=("$work/kr$n.wav")
        n=$((n + 1))
    done
done
mix "$work/kara.wav" "${parts[@]}"
finish "$work/kara.wav" KARAKARA.WAV 1.2 highpass 120 reverb 15 50 30

for f in KARAKARA PIRO2 PAPA CHIME KANE3 BEL2 KAN1 DING; do
    test -s "$out/$f.WAV" || { echo "missing $f.WAV" >&2; exit 1; }
done
