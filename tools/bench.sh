#!/bin/sh
# Speed and memory figures: frame cost and memory per level (teselas_bench), and the time from
# process start to the first frame presented, headless and in a window under Xvfb.
#   tools/bench.sh BUILD_DIR
set -eu
build=${1:-build/release}
bin="$build/teselas"
runs=20
"$build/teselas_bench"

save=$(mktemp -d)
trap 'rm -rf "$save"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; true' EXIT

# Median wall time of a command over $runs runs, in milliseconds.
median_ms() {
  for i in $(seq $runs); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
  done | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

echo "start to first frame, headless: $(median_ms "$bin" --headless --frames 1 --save-dir "$save") ms (median of $runs)"
if command -v Xvfb >/dev/null; then
  Xvfb :97 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  echo "start to first frame, window under Xvfb: $(DISPLAY=:97 median_ms "$bin" --frames 1 --save-dir "$save") ms (median of $runs)"
fi
