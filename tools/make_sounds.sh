#!/bin/sh
# Makes the game's sounds with sox (Debian package sox): mono, 22050 Hz, 16-bit WAV.
#   sound0.wav   a short soft click (tile taps): a 50 ms falling "tock" with a quick decay
#   Burbuja.wav  a bubble pop (~200 ms): a rising chirp, as a bubble makes, with a short tail
#   Fallo.wav    a wrong full row (~250 ms): two soft low notes falling, quiet, no buzz
#   Acierto.wav  a right answer (~400 ms): three bright notes rising (C E G), with a soft tail
# Use: tools/make_sounds.sh
set -e
OUT="$(cd "$(dirname "$0")/.." && pwd)/assets/sounds"
mkdir -p "$OUT"
FMT="-r 22050 -c 1 -b 16"

sox -n $FMT "$OUT/sound0.wav" synth 0.05 sine 1400/500 \
    fade h 0.001 0.05 0.044 gain -n -9

tmp=$(mktemp -d)
sox -n $FMT "$tmp/chirp.wav" synth 0.16 sine 280/1600 fade q 0.004 0.16 0.11
sox -n $FMT "$tmp/pop.wav" synth 0.05 sine 1700/2300 fade h 0.001 0.05 0.045 pad 0.14
sox -m "$tmp/chirp.wav" "$tmp/pop.wav" $FMT "$OUT/Burbuja.wav" gain -n -6 fade q 0 0.19 0.03
sox -n $FMT "$tmp/f1.wav" synth 0.12 triangle 330 fade q 0.005 0.12 0.08
sox -n $FMT "$tmp/f2.wav" synth 0.14 triangle 247 fade q 0.005 0.14 0.11
sox "$tmp/f1.wav" "$tmp/f2.wav" $FMT "$OUT/Fallo.wav" lowpass 1800 gain -n -12
sox -n $FMT "$tmp/a1.wav" synth 0.09 sine 1047 fade q 0.003 0.09 0.05
sox -n $FMT "$tmp/a2.wav" synth 0.09 sine 1319 fade q 0.003 0.09 0.05
sox -n $FMT "$tmp/a3.wav" synth 0.22 sine 1568 fade q 0.003 0.22 0.18
sox "$tmp/a1.wav" "$tmp/a2.wav" "$tmp/a3.wav" $FMT "$OUT/Acierto.wav" gain -n -8
rm -rf "$tmp"
for f in "$OUT"/*.wav; do
  printf '%s: %s s\n' "$(basename "$f")" "$(soxi -D "$f")"
done
