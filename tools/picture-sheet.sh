#!/bin/sh
# A contact sheet of level pictures as the game itself shows them: each level's game screen is
# captured headless, its picture cut out, and the pictures put side by side.
#   tools/picture-sheet.sh PROGRAM OUTPUT.png FIRST LAST [COLUMNS]
set -eu
bin=${1:?program}
out=${2:?output png}
first=${3:-1}
last=${4:-20}
cols=${5:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in $(seq "$first" "$last"); do
  id=$(printf '%02d' "$n")
  mkdir -p "$work/$id"
  printf '[niveles]\nactual = %d\nmonedas = 100\n' "$n" >"$work/$id/niveles.ini"
  printf 'wait 1\ntap 240 640\nwait 2\nscreenshot %s\n' "$work/level_$id.png" >"$work/$id/script"
  "$bin" --headless --save-dir "$work/$id" --script "$work/$id/script"
  # an end marker has no picture: its screen shows none, so it is left out
  if grep -q "^\[$n\]" assets/levels.ini && awk -v s="[$n]" '$0==s{f=1;next} /^\[/{f=0} f&&/^end = yes/{e=1} END{exit !e}' assets/levels.ini; then
    rm -f "$work/level_$id.png"
    continue
  fi
  # the picture's frame on the 480 x 800 game screen
  convert "$work/level_$id.png" -crop 324x324+77+129 +repage "$work/pic_$id.png"
done
montage "$work"/pic_*.png -tile "${cols}x" -geometry 240x240+4+4 -background "#1f5660" -quality 86 "$out"
echo "contact sheet in $out"
