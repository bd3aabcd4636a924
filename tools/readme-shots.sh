#!/bin/sh
# The README's screenshots, made by the game itself: the menu, and level 5 with one letter placed.
#   tools/readme-shots.sh PROGRAM
set -eu
bin=${1:-build/release/teselas}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
printf '[niveles]\nactual = 5\nmonedas = 400\n' >"$save/niveles.ini"
# Play, and a tile of the second row, where the game puts them.
play=$(python3 "$(dirname "$0")/widgets.py" "$bin" menu Jugar)
tile=$(python3 "$(dirname "$0")/widgets.py" "$bin" game L9)
printf 'wait 2\nscreenshot docs/menu.png\n%s\nwait 1\n%s\nwait 30\nscreenshot docs/game.png\n' "$play" "$tile" |
  "$bin" --headless --save-dir "$save" --script -
