#!/bin/sh
# Installs the Debian packages that Teselas builds, runs and tests with, when they are missing.
# `install-deps.sh web` installs what the browser build needs instead.
set -eu
packages="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
libsimpleini-dev libicu-dev nlohmann-json3-dev libgtest-dev xvfb xauth xdotool imagemagick"
if [ "${1:-}" = web ]; then
  packages="cmake make python3 emscripten binaryen node-acorn libsimpleini-dev nlohmann-json3-dev
python3-fonttools python3-brotli"
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
