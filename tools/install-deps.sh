#!/bin/sh
# Installs the Debian packages that Teselas builds, runs and tests with, when they are missing.
#   tools/install-deps.sh        the desktop build and its tests
#   tools/install-deps.sh web    instead, the browser build, its tests and benchmark (Debian's
#                                emscripten and Chromium; the npm packages pinned in
#                                tests/web/package-lock.json, into tests/web/node_modules)
#   tools/install-deps.sh package  instead, what make package and make package-check need
set -eu
cd "$(dirname "$0")/.."
packages="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libsimpleini-dev libicu-dev nlohmann-json3-dev libgtest-dev xvfb xauth xdotool x11-utils imagemagick
clang libclang-rt-14-dev librsvg2-bin desktop-file-utils appstream man-db"
web=""
package=""
for set in "$@"; do
  case $set in
    web) web=1 ;;
    package) package=1 ;;
    *) echo "install-deps: unknown set '$set' (known: web, package)" >&2; exit 64 ;;
  esac
done
if [ -n "$web" ]; then
  packages="cmake make python3 emscripten binaryen node-acorn libsimpleini-dev nlohmann-json3-dev
python3-fonttools python3-brotli chromium librsvg2-bin pngquant"
  command -v node >/dev/null 2>&1 || packages="$packages nodejs"
  command -v npm >/dev/null 2>&1 || packages="$packages npm"
fi
[ -z "$package" ] || packages="dpkg-dev file lintian debootstrap"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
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
fi
[ -n "$web" ] || exit 0
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 20 ]; then
  echo "install-deps: the browser tests need Node 20 or newer; this is Node $(node --version)" >&2
  exit 1
fi
# The npm packages of the browser tests, exactly as locked.
lock=tests/web/package-lock.json
stamp=tests/web/node_modules/.teselas-lock
if ! cmp -s "$lock" "$stamp" 2>/dev/null; then
  echo "Installing npm packages from $lock"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  cp "$lock" "$stamp"
fi
