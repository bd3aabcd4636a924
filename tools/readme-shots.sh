#!/bin/sh
# The README's screenshots, made by the game itself: the menu, and level 5 with one letter placed.
#   tools/readme-shots.sh PROGRAM
set -eu
bin=${1:-build/release/teselas}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
printf '[niveles]\nactual = 5\nmonedas = 400\n' >"$save/niveles.ini"
printf 'wait 2\nscreenshot docs/menu.png\ntap 240 640\nwait 1\ntap 202 698\nwait 30\nscreenshot docs/game.png\n' |
  "$bin" --headless --save-dir "$save" --script -
