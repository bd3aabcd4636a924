#!/bin/sh
# Installs the Debian packages that Teselas builds, runs and tests with, when they are missing.
#   tools/install-deps.sh        the desktop build and its tests
#   tools/install-deps.sh web    also the browser build, its tests and benchmark (Debian's emscripten
#                                and Chromium; the npm packages pinned in tests/web/package-lock.json)
set -eu
cd "$(dirname "$0")/.."
packages="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
libsimpleini-dev libicu-dev nlohmann-json3-dev libgtest-dev xvfb xauth xdotool imagemagick"
web=""
for set in "$@"; do
  case $set in
    web) web=1 ;;
    *) echo "install-deps: unknown set '$set' (known: web)" >&2; exit 64 ;;
  esac
done
if [ -n "$web" ]; then
  packages="$packages emscripten binaryen node-acorn chromium librsvg2-bin pngquant brotli python3 python3-fonttools
python3-brotli"
  command -v node >/dev/null 2>&1 || packages="$packages nodejs"
  command -v npm >/dev/null 2>&1 || packages="$packages npm"
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing Debian packages:$missing"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi
[ -n "$web" ] || exit 0
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 20 ]; then
  echo "install-deps: the browser tests need Node 20 or newer; this is Node $(node --version)" >&2
  exit 1
fi
# The npm packages of the browser tests, exactly as locked, into tests/web/node_modules.
lock=tests/web/package-lock.json
stamp=tests/web/node_modules/.teselas-lock
if ! cmp -s "$lock" "$stamp" 2>/dev/null; then
  echo "Installing npm packages from $lock"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  cp "$lock" "$stamp"
fi
