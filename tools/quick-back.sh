#!/bin/sh
# How often one quick press of Escape ends the game on the menu, in a real window under Xvfb.
# xdotool presses and releases the key within a few milliseconds, often between two frames.
# usage: tools/quick-back.sh path/to/teselas [runs]; prints "quick Escape ended the game N of RUNS".
set -eu
bin=$(realpath "${1:?usage: tools/quick-back.sh path/to/teselas [runs]}")
runs=${2:-20}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin" "$runs"; fi
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
export SDL_AUDIODRIVER=dummy
ended=0
i=0
while [ "$i" -lt "$runs" ]; do
  i=$((i + 1))
  "$bin" --save-dir "$save" &
  pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" --name '^Teselas$' | head -n 1)
  xdotool windowfocus --sync "$window"
  sleep 0.5 # the menu is up and drawing
  xdotool key Escape
  # The game ends within a frame of the press; give it a second.
  waited=0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 10 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
  else
    ended=$((ended + 1))
  fi
  wait "$pid" 2>/dev/null || true
done
echo "quick Escape ended the game $ended of $runs"
