#!/bin/sh
# Installs the Debian packages that Teselas builds, runs and tests with, when they are missing.
# `install-deps.sh web` installs what the browser build needs instead.
set -eu
packages="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
libsimpleini-dev libicu-dev nlohmann-json3-dev libgtest-dev xvfb xauth xdotool imagemagick
clang libclang-rt-14-dev"
if [ "${1:-}" = web ]; then
  packages="cmake make python3 emscripten binaryen node-acorn libsimpleini-dev nlohmann-json3-dev
python3-fonttools python3-brotli"
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  cat >&2 <<MSG
These Debian packages are missing:$missing
Installing them needs root, and there is no sudo here. As root, run:

  apt-get update && apt-get install -y$missing

then run make again.
MSG
  exit 1
fi
echo "Installing Debian packages:$missing"
# sudo drops the environment, so the setting goes through env on its command line.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
