#!/bin/sh
# Tries the README's two commands on a fresh Debian 12: a minimal root made by debootstrap with only
# git and make added, the repo's committed HEAD cloned into it, then `make test` and `make run` (its
# window looked for under Xvfb), as root, as a user with sudo rights (asked for the password once) and
# as a user without them (one message naming both package lists). Slow: each case installs every
# package and builds everything, so it is a make target of its own (make fresh-debian), not a test.
#   tools/fresh-debian.sh [CASE...]    CASE: root, sudo or nosudo (default: all three)
# Run as root, with debootstrap installed. FRESH_DIR (default /var/tmp/teselas-fresh) holds the roots
# and a log per case (the roots stay there to be looked into; the script unmounts what it mounted);
# the packages downloaded are kept in FRESH_DIR/archives for the next cases and runs.
set -eu
jobs=${JOBS:-4}
repo=$(cd "$(dirname "$0")/.." && pwd)
dir=${FRESH_DIR:-/var/tmp/teselas-fresh}
cases=${*:-root sudo nosudo}
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian: needs root (debootstrap, chroot, mount)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "fresh-debian: apt-get install debootstrap" >&2; exit 1; }

# The mirrors this machine already uses, for a suite: one-line and deb822 sources alike.
mirror() {
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk -v suite="$1" '
      /^deb / { for (i = 2; i < NF; i++) if ($i ~ /^[a-z]+:\/\//) { if ($(i + 1) == suite) { print $i; exit } break } }
      /^URIs:/ { uris = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) { print uris; exit } }'
}
main_mirror=$(mirror bookworm)
security_mirror=$(mirror bookworm-security)
[ -n "$main_mirror" ] || { echo "fresh-debian: no bookworm mirror in /etc/apt/sources.list*" >&2; exit 1; }

mkdir -p "$dir/archives"
base=$dir/base
if [ ! -x "$base/usr/bin/git" ]; then
  rm -rf "$base"
  echo "fresh-debian: debootstrap bookworm (minbase, git, make, ca-certificates) from $main_mirror"
  debootstrap --variant=minbase --include=git,make,ca-certificates bookworm "$base" "$main_mirror" \
    >"$dir/debootstrap.log" 2>&1 || { tail -20 "$dir/debootstrap.log" >&2; exit 1; }
  # As an installed Debian 12 has them: its updates and security suites.
  {
    echo "deb $main_mirror bookworm main"
    echo "deb $main_mirror bookworm-updates main"
    [ -z "$security_mirror" ] || echo "deb $security_mirror bookworm-security main"
  } >"$base/etc/apt/sources.list"
  rm -rf "$base/var/cache/apt/archives"/*.deb
fi

root=""
unmount() {
  [ -n "$root" ] || return 0
  for m in var/cache/apt/archives dev/shm dev/pts dev sys proc; do
    mountpoint -q "$root/$m" && umount "$root/$m"
  done
  root=""
}
trap unmount EXIT INT TERM

# A command in the root as on a machine of its own: its own mount namespace whose root it is
# (pivot_root, not chroot), since a chrooted process may not make the user namespaces that
# Chromium's sandbox needs when it runs as a user.
pivot='
  root=$1; shift
  mount --make-rprivate /
  mount --rbind "$root" "$root"
  mkdir -p "$root/.host"
  cd "$root" && pivot_root . .host && exec sh -c "umount -l /.host && exec \"\$@\"" sh "$@"'
inroot() {
  unshare --mount --fork sh -c "$pivot" sh "$root" "$@"
}

# The commands a person types, in the root, as root or as user "player" (password "teselas"), on a
# terminal of their own, so a sudo that asks for the password is answered (and counted) as a person would.
session() {
  who=$1; shift
  if [ "$who" = root ]; then
    set -- unshare --mount --fork sh -c "$pivot" sh "$root" sh -c "cd /root && $*"
  else
    # su -c leaves the command no controlling terminal: script gives it one, as a login would.
    set -- unshare --mount --fork sh -c "$pivot" sh "$root" su - player -c "script -qec 'cd ~ && $*' /dev/null"
  fi
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb LANG=C.UTF-8 python3 -c '
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execvp(sys.argv[1], sys.argv[1:])
tail = b""
while True:
    try:
        data = os.read(fd, 65536)
    except OSError:
        break
    if not data:
        break
    sys.stdout.buffer.write(data); sys.stdout.flush()
    tail = (tail + data)[-200:]
    if tail.rstrip().endswith(b"password for player:"):
        os.write(fd, b"teselas\n"); tail = b""
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))' "$@"
}

# The game's window, looked for under Xvfb while make run runs it; a screenshot of the screen.
window_check() {
  inroot su - "$1" -c "cd ~/teselas && xvfb-run -a -s '-screen 0 1024x900x24' sh -c '
    make run >run.log 2>&1 & pid=\$!
    for i in \$(seq 1 120); do
      if xdotool search --name Teselas >/dev/null 2>&1; then sleep 2; import -window root window.png; echo window found after \$i half-seconds; kill \$pid; wait; exit 0; fi
      sleep 0.5
    done
    kill \$pid; cat run.log; exit 1'"
}

status=0
for c in $cases; do
  case $c in root | sudo | nosudo) ;; *) echo "fresh-debian: unknown case '$c'" >&2; exit 64 ;; esac
  root=$dir/$c
  log=$dir/$c.log
  : >"$log"
  rm -rf "$root"
  cp -a "$base" "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
  # This machine's own certificate authorities (a proxy's, say): its network needs them.
  if ls /usr/local/share/ca-certificates/*.crt >/dev/null 2>&1; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates >/dev/null 2>&1
  fi
  mount -t proc proc "$root/proc"
  mount --bind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
  mount --bind "$dir/archives" "$root/var/cache/apt/archives"
  git clone -q --bare "$repo" "$root/srv/teselas.git"
  if [ "$c" = root ]; then
    who=root
  else
    who=player
    chroot "$root" sh -c 'apt-get update -qq && apt-get install -y -qq sudo >/dev/null' >>"$log" 2>&1
    if [ "$c" = sudo ]; then groups="-G sudo"; else groups=""; fi
    chroot "$root" sh -c "useradd -m -s /bin/bash $groups player && echo player:teselas | chpasswd"
    # Theirs, as a repository one clones from is (git refuses one of another owner).
    chroot "$root" chown -R player /srv/teselas.git
  fi
  echo "== $c: git clone, make test (as $who)" | tee -a "$log"
  start=$(date +%s)
  if session "$who" "git clone -q /srv/teselas.git teselas && cd teselas && make test JOBS=$jobs" >>"$log" 2>&1; then
    result=passed
  else
    result=failed
  fi
  end=$(date +%s)
  echo "== $c: make test $result in $((end - start)) s" | tee -a "$log"
  prompts=$(grep -c 'password for player' "$log" || true)
  if [ "$c" = nosudo ]; then
    # No rights: the install step stops with the root command for both package sets, asking nothing.
    if [ "$result" = failed ] && [ "$prompts" -eq 0 ] && grep -q 'apt-get install' "$log" &&
      grep -q ' chromium' "$log" && grep -q ' libsdl2-dev' "$log"; then
      echo "== $c: one message with both package lists, no password asked" | tee -a "$log"
    else
      echo "== $c: FAILED: expected the root apt-get line for both sets ($prompts prompts)" | tee -a "$log"
      status=1
    fi
  else
    [ "$c" = root ] || echo "== $c: the password was asked $prompts time(s)" | tee -a "$log"
    [ "$result" = passed ] && { [ "$c" = root ] || [ "$prompts" -eq 1 ]; } || status=1
    start=$(date +%s)
    if session "$who" "cd teselas && xvfb-run -a make test JOBS=$jobs" >>"$log" 2>&1; then
      result=passed
    else
      result=failed; status=1
    fi
    echo "== $c: xvfb-run -a make test (window tests too) $result in $(($(date +%s) - start)) s" | tee -a "$log"
    home=/root; [ "$who" = root ] || home=/home/player
    if window_check "$who" >>"$log" 2>&1; then
      cp "$root$home/teselas/window.png" "$dir/$c-window.png"
      echo "== $c: make run opened the window: $dir/$c-window.png" | tee -a "$log"
    else
      echo "== $c: FAILED: make run opened no window" | tee -a "$log"; status=1
    fi
  fi
  unmount
done
exit $status
