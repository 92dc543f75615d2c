#!/bin/sh
# Synthesises the two sound effects into assets/sounds/ (the output is committed).
# Needs sox with Ogg Vorbis support (Debian: sox libsox-fmt-all).
# -R makes sox repeatable: fixed noise seed and stream serial, so reruns give the same bytes.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
out="${1:-$root/assets}/sounds"
mkdir -p "$out"

# click: a soft wooden tick, 45 ms. A low sine knock with a short noise transient,
# band-limited so it never sounds harsh on phone speakers.
sox -R -D -n -r 44100 -c 1 -C 3 "$out/click.ogg" \
    synth 0.045 sine 900 synth 0.045 pinknoise mix \
    highpass 300 lowpass 4000 \
    fade q 0.001 0.045 0.040 \
    gain -n -9

# sound_a: a quiet card slide, 240 ms. Pink noise swept through a band filter,
# quick attack and a long soft tail like a card brushing the felt.
sox -R -D -n -r 44100 -c 1 -C 3 "$out/sound_a.ogg" \
    synth 0.24 pinknoise \
    sinc 700-5000 \
    tremolo 9 20 \
    fade q 0.012 0.24 0.17 \
    gain -n -14

for f in "$out/click.ogg" "$out/sound_a.ogg"; do
    printf '%s %s s\n' "$(basename "$f")" "$(soxi -D "$f")"
done
