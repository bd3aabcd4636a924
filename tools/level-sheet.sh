#!/bin/sh
# Contact sheet of every level, made by the game itself: for each level of assets/levels.ini a screenshot of its
# game screen and one of its open hint, then one overview image with all of them small.
#   tools/level-sheet.sh PROGRAM OUTDIR
set -eu
bin=${1:?program}
out=${2:?output folder}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Play and the hint button where the game puts them.
play=$(python3 "$(dirname "$0")/widgets.py" "$bin" menu Jugar)
hint=$(python3 "$(dirname "$0")/widgets.py" "$bin" game Biblia)
last=$(sed -n 's/^\[\([0-9][0-9]*\)\]$/\1/p' "$(dirname "$0")/../assets/levels.ini" | sort -n | tail -1)
for n in $(seq 1 "$last"); do
  id=$(printf '%02d' "$n")
  mkdir -p "$work/$id"
  printf '[niveles]\nactual = %d\nmonedas = 100\n' "$n" >"$work/$id/niveles.ini"
  # Play on the menu, let the level settle, then open the hint and wait until it is fully open.
  cat >"$work/$id/script" <<SCRIPT
wait 1
$play
wait 2
screenshot $out/level_$id.png
$hint
wait 40
screenshot $out/hint_$id.png
SCRIPT
  "$bin" --headless --save-dir "$work/$id" --script "$work/$id/script"
done

if command -v montage >/dev/null; then
  montage "$out"/level_*.png -tile 10x -geometry 120x200+4+4 -background '#222' "$out/overview_levels.png"
  montage "$out"/hint_*.png -tile 10x -geometry 120x200+4+4 -background '#222' "$out/overview_hints.png"
  montage "$out/overview_levels.png" "$out/overview_hints.png" -tile 1x -geometry +0+8 -background '#222' "$out/overview.png"
fi
echo "contact sheet in $out/ (overview.png, level_NN.png, hint_NN.png)"
