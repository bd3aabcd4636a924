#!/bin/sh
# Installs the Debian packages that Teselas builds, runs and tests with, when they are missing.
set -eu
packages="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libsimpleini-dev libicu-dev nlohmann-json3-dev libgtest-dev xvfb xauth xdotool imagemagick"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
