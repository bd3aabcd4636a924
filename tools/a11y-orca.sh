#!/bin/sh
# Plays the browser build by ear: Orca reading Chromium on a virtual display, its speech written to a
# text file by speech-dispatcher's generic module instead of a voice, keys pressed with xdotool. Level
# 1 is solved by keys alone; then the speech is checked: the picture's description on entry, each
# letter placed, the answer, and no "invalid" or doubled line.
# Use: tools/a11y-orca.sh SITE_DIR     (make a11y-orca; installs the Debian packages it needs)
set -eu
SITE=$(cd "${1:-build/web/site}" && pwd)
REPO=$(cd "$(dirname "$0")/.." && pwd)
NEED="orca speech-dispatcher at-spi2-core xdotool dbus-x11 xvfb chromium python3-pyatspi"
missing=""
for p in $NEED; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $missing
fi

WORK=$(mktemp -d)
SPOKEN="$WORK/spoken.txt"
: >"$SPOKEN"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# speech-dispatcher speaks through one generic module that appends each text to the file.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AddModule "totext" "sd_generic" "totext.conf"
DefaultModule totext
DefaultLanguage "es"
LogLevel 1
# No sound device is needed: the module's output goes to the file, ALSA's null device gets nothing.
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/totext.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\"\\\$DATA\\" | iconv -f latin1 -t utf-8 >> $SPOKEN"
GenericCmdDependency "printf"
# The module hands the text over in Latin-1; the file is UTF-8.
GenericLanguage "es" "es" "iso-8859-1"
AddVoice "es" "MALE1" "es"
CONF

pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  if [ -n "${TESELAS_KEEP:-}" ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT INT TERM

DISP=:$((90 + $$ % 50))
Xvfb "$DISP" -screen 0 1024x900x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
pids="$pids $!"
export DISPLAY="$DISP"
sleep 1
eval "$(dbus-launch --sh-syntax)"
pids="$pids $DBUS_SESSION_BUS_PID"
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
pids="$pids $!"
sleep 1

PORT=$((18000 + $$ % 1000))
node "$REPO/tools/web/serve.mjs" --root "$SITE" --host 127.0.0.1 --port "$PORT" >"$WORK/serve.log" 2>&1 &
pids="$pids $!"

orca --replace --debug-file="$WORK/orca-debug.txt" >"$WORK/orca.log" 2>&1 &
pids="$pids $!"
sleep 4
# The screen reader is there before the page, as it is for a player who needs it.
SANDBOX=""; [ "$(id -u)" -ne 0 ] || SANDBOX="--no-sandbox"
chromium $SANDBOX --force-renderer-accessibility --user-data-dir="$WORK/chromium" --no-first-run \
  --disable-gpu --disable-features=Translate,TranslateUI --lang=es --window-size=480,860 --window-position=0,0 --app="http://127.0.0.1:$PORT/" \
  >"$WORK/chromium.log" 2>&1 &
pids="$pids $!"
sleep 6

key() { xdotool key --clearmodifiers "$@"; sleep "${PAUSE:-2.5}"; }
WIN=$(xdotool search --onlyvisible --class chromium | head -1)
xdotool windowactivate --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
sleep 2
# The menu: Tab to Jugar, Enter. The focus then reaches the first letter (K) once the news is said.
PAUSE=9 key Tab Return
# Level 1 is DAVID over K X D P Q V T A D I D Z: Tab and Shift+Tab to each letter, Enter on it.
key Tab Tab Return                # D; the focus goes on to P
key Tab Tab Tab Tab Return        # A; then D (tile 9)
key shift+Tab shift+Tab Return    # V; then T
key Tab Tab Return                # I; then D (tile 11)
PAUSE=6 key Return                # D: the answer
cp "$SPOKEN" "${TESELAS_SPOKEN:-/dev/null}" 2>/dev/null || true

echo "--- spoken"
cat "$SPOKEN"
echo "---"
fail=0
expect() {
  if grep -aqiF -- "$1" "$SPOKEN"; then echo "ok: $1"; else echo "MISSING: $1"; fail=1; fi
}
expect "$(sed -n '/^\[1\]/,/^\[2\]/s/^descripcion = //p' "$REPO/assets/levels.ini" | cut -c1-40)"
for l in "Letra D en la casilla 1" "Letra A en la casilla 2" "Letra V en la casilla 3" "Letra I en la casilla 4"; do expect "$l"; done
expect "¡Correcto! DAVID."
expect "Siguiente nivel"
if grep -aqi "invalid\|inválid" "$SPOKEN"; then echo "FOUND: invalid"; fail=1; fi
# Orca's echo of the keys pressed ("tab", "return") is not the game's; every other line is said once
# where it is news (a line said again later, as a button passed twice, is no double).
doubled=$(grep -viE '^(tab|return|left shift|shift) *$' "$SPOKEN" | awk 'NF && $0 == last { print } { if (NF) last = $0 }')
if [ -n "$doubled" ]; then echo "DOUBLED: $doubled"; fail=1; fi
[ "$fail" -eq 0 ] && echo "a11y-orca: all spoken" || echo "a11y-orca: FAILED"
exit "$fail"
