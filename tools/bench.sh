#!/bin/sh
# Speed and memory figures of the game in a window, each against a floor measured in the same run
# (bench/teselas_bench.cpp says how). Runs under a virtual X display when Xvfb is there.
#   tools/bench.sh BUILD_DIR
set -eu
build=${1:-build/release}
if command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/teselas_bench"
fi
exec "$build/teselas_bench"
