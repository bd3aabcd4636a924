#!/bin/sh
# The installed files, read as a desktop, a software centre and man read them, and the installed
# program run from a temporary DESTDIR: it finds its own assets, and never falls back to the build
# tree's (which stay where they are, so a fallback would be caught).
#   tests/install/installed.sh BUILD SOURCE
set -eu
build=$1
source=$2
cmake=${TESELAS_CMAKE:-cmake}
id=com.zorvanta.teselas
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data"

# As the package installs it: under /usr, the program in games/.
DESTDIR="$tmp/root" "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$tmp/root/usr
for f in games/teselas share/teselas/assets/levels.ini share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg share/man/man6/teselas.6.gz \
  share/doc/teselas/copyright share/doc/teselas/changelog.gz; do
  [ -f "$usr/$f" ] || fail "not installed: /usr/$f"
done
[ ! -e "$usr/bin" ] || fail "a bin/ under /usr: Debian places games in /usr/games"
[ ! -e "$tmp/root$build" ] && [ ! -e "$tmp/root$source" ] || fail "something installed under the build or source tree's path"

for size in 16 22 24 32 48 64 128 256 512; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] || fail "$png is not a ${size}x${size} PNG"
done
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "the menu entry does not name the icon $id"

"$TESELAS_DESKTOP_FILE_VALIDATE" "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
"$TESELAS_APPSTREAMCLI" validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# The tree as a software centre's collector reads it: metadata, menu entry and icon together.
"$TESELAS_APPSTREAMCLI" validate-tree --no-net "$tmp/root" || fail "appstreamcli validate-tree"

# The manual page formats without a warning, and the help's example comes through as typed.
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$usr/share/man/man6/teselas.6.gz" 2>&1 >"$tmp/man.txt") || fail "man"
[ -z "$man_warnings" ] || fail "man: $man_warnings"
grep -qF "printf 'wait 30\ntap 240 640\nwait 30\ndump\n' | teselas --headless --script - --events -" "$tmp/man.txt" ||
  fail "the manual page's example differs from --help's"
for option in --save-dir --assets --headless --script --events --frames --screenshot --record --version --help; do
  grep -qE "^ +$option( |\$)" "$tmp/man.txt" || fail "the manual page has no entry for $option"
done

# The installed copy runs headless and draws its menu from its own assets.
"$usr/games/teselas" --headless --frames 1 --screenshot "$tmp/menu.png" || fail "the installed program exited with $?"
[ "$(identify -format '%m %wx%h' "$tmp/menu.png")" = "PNG 480x800" ] || fail "no 480x800 screenshot from the installed program"

# Without them it stops, naming where it looked, and none of those places is the build tree.
mv "$usr/share/teselas/assets" "$tmp/hidden-assets"
status=0
"$usr/games/teselas" --headless --frames 1 2>"$tmp/err" || status=$?
[ "$status" -eq 2 ] || fail "without its assets the installed program exited with $status, not 2: $(cat "$tmp/err")"
grep -q "no assets folder found" "$tmp/err" || fail "unexpected error: $(cat "$tmp/err")"
! grep -qF "$source" "$tmp/err" || fail "the installed program looked in the source tree: $(cat "$tmp/err")"

# Any other prefix: the program in bin/, and it too finds its assets.
"$cmake" --install "$build" --prefix "$tmp/local" >/dev/null
[ -x "$tmp/local/bin/teselas" ] || fail "no bin/teselas under a prefix other than /usr"
"$tmp/local/bin/teselas" --headless --frames 1 || fail "the program installed under $tmp/local exited with $?"
echo "installed copies OK"
