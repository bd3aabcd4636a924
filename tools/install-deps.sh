#!/bin/sh
# Installs the Debian packages that Teselas builds, runs and tests with, when they are missing.
#   tools/install-deps.sh              the desktop build and its tests
#   tools/install-deps.sh web          the browser build, its tests and benchmark (Debian's
#                                      emscripten, Node and Chromium; the npm packages pinned in
#                                      tests/web/package-lock.json, into tests/web/node_modules)
#   tools/install-deps.sh desktop web  both in one go, so sudo asks at most once (make test)
#   tools/install-deps.sh package      what make package and make package-check need
# Not root: sudo when it runs without asking, or when this user may use it and can be asked here;
# otherwise the root command for both sets is printed and nothing is done.
set -eu
cd "$(dirname "$0")/.."
desktop_packages="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libsimpleini-dev libicu-dev nlohmann-json3-dev libgtest-dev xvfb xauth xdotool x11-utils imagemagick
clang libclang-rt-14-dev librsvg2-bin desktop-file-utils appstream man-db python3 python3-fonttools"
web_packages="cmake make ca-certificates python3 emscripten binaryen node-acorn libsimpleini-dev
nlohmann-json3-dev python3-fonttools python3-brotli chromium librsvg2-bin pngquant zopfli esbuild"
# npm fetches over HTTPS (ca-certificates). A Node and npm of the user's own (18 or newer) serve as
# well as Debian's.
command -v node >/dev/null 2>&1 || web_packages="$web_packages nodejs"
command -v npm >/dev/null 2>&1 || web_packages="$web_packages npm"
package_packages="dpkg-dev file lintian debootstrap"

desktop="" web="" package=""
[ $# -gt 0 ] || set -- desktop
for set in "$@"; do
  case $set in
    desktop) desktop=1 ;;
    web) web=1 ;;
    package) package=1 ;;
    *) echo "install-deps: unknown set '$set' (known: desktop, web, package)" >&2; exit 64 ;;
  esac
done

missing_of() {
  for p in $*; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf ' %s' "$p"
  done
}
missing=$(missing_of ${desktop:+$desktop_packages} ${web:+$web_packages} ${package:+$package_packages} | tr ' ' '\n' | awk 'NF && !seen[$0]++' | tr '\n' ' ')

# Stops with what to run as root: both sets, so one command readies make run and make test alike.
need_root() {
  desktop_missing=$(missing_of $desktop_packages)
  web_missing=$(missing_of $web_packages)
  package_missing=$(missing_of ${package:+$package_packages})
  all=$(echo "$desktop_missing $web_missing $package_missing" | tr ' ' '\n' | awk 'NF && !seen[$0]++' | tr '\n' ' ')
  cat >&2 <<MSG
install-deps: Debian packages are missing, and installing them needs root: $1.
  the game (make run, make build):${desktop_missing:- nothing missing}
  the browser build (make test, make web):${web_missing:- nothing missing}${package:+
  the Debian package (make package):${package_missing:- nothing missing}}
As root (su -), run:

  apt-get update && apt-get install -y ${all% }

then run make again.
MSG
  exit 1
}

if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    sudo=""
  elif ! command -v sudo >/dev/null 2>&1; then
    need_root "there is no sudo here"
  elif sudo -n true 2>/dev/null; then
    sudo="sudo"
  elif ! id -Gn | tr ' ' '\n' | grep -qxE 'sudo|admin|wheel'; then
    # Asking for a password would only end in "not in the sudoers file".
    need_root "$(id -un) may not use sudo"
  elif ! (exec </dev/tty) 2>/dev/null; then
    need_root "sudo needs a password, and there is no terminal to ask for it"
  else
    echo "Installing needs root: sudo asks for $(id -un)'s password once."
    sudo -v || need_root "sudo refused"
    sudo="sudo"
  fi
  echo "Installing Debian packages: ${missing% }"
  # sudo drops the environment, so the setting goes through env on its command line.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi
[ -n "$web" ] || exit 0
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 18 ]; then
  echo "install-deps: the browser tests need Node 18 or newer; this is Node $(node --version) ($(command -v node))" >&2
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
