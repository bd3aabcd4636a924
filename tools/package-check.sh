#!/bin/sh
# Installs the Debian package into a clean Debian 12 root, as a player's machine gets it, and starts
# the game there headless.
#   tools/package-check.sh PACKAGE.deb [WORKDIR]
# WORKDIR (build/package-check) keeps the clean root as a tarball made by the first run, so later
# runs unpack it in seconds instead of running debootstrap again. Needs root (debootstrap, chroot,
# mount) and the network to this machine's Debian mirror, read from its apt sources.
set -eu
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: tools/package-check.sh PACKAGE.deb [WORKDIR]" >&2
  exit 64
fi
deb=$(realpath "$1")
work=$(realpath -m "${2:-build/package-check}")
suite=bookworm
[ "$(id -u)" -eq 0 ] || { echo "package-check: needs root (debootstrap and chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "package-check: needs debootstrap (tools/install-deps.sh package)" >&2; exit 1; }
start=$(date +%s)

# The mirror apt uses here for Debian 12's main archive, whatever form its sources are written in.
mirror=$(apt-get indextargets --format '$(RELEASE) $(COMPONENT) $(REPO_URI)' 'Created-By: Packages' |
  awk -v suite="$suite" '$1 == suite && $2 == "main" { print $3; exit }')
[ -n "$mirror" ] || { echo "package-check: no $suite main archive in this machine's apt sources" >&2; exit 1; }

root=$work/root
base=$work/debian12-$(printf '%s' "$mirror" | md5sum | cut -c1-8).tar
cleanup() {
  ! mountpoint -q "$root/proc" 2>/dev/null || umount "$root/proc"
}
trap cleanup EXIT INT TERM
cleanup
mkdir -p "$work"
if [ ! -f "$base" ]; then
  echo "package-check: debootstrap $suite from $mirror (once; kept in $base)"
  rm -rf --one-file-system "$root"
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; exit 1; }
  tar -C "$root" -cf "$base.part" . && mv "$base.part" "$base"
fi
rm -rf --one-file-system "$root"
mkdir -p "$root"
tar -C "$root" -xf "$base"

mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Mirrors kept at a fixed date serve Release files past their Valid-Until; do as this machine's apt does.
apt-config dump | grep -E '^Acquire::Check-(Valid-Until|Date) ' >"$root/etc/apt/apt.conf.d/99package-check" || true
cp "$deb" "$root/tmp/teselas.deb"

in_root() { chroot "$root" env -i HOME=/root LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games "$@"; }
echo "package-check: dpkg -i $(basename "$deb")"
# Its libraries are not there yet: dpkg leaves it unconfigured, and apt-get -f install brings them.
in_root dpkg -i /tmp/teselas.deb >"$work/dpkg.log" 2>&1 || true
in_root apt-get -qq update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
in_root apt-get -qq -f install -y >>"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
in_root dpkg-query -W -f='${Status}\n' teselas | grep -qx 'install ok installed' ||
  { echo "package-check: teselas is not installed:" >&2; cat "$work/dpkg.log" >&2; exit 1; }

echo "package-check: teselas --headless --frames 1"
status=0
in_root teselas --headless --frames 1 || status=$?
[ "$status" -eq 0 ] || { echo "package-check: FAIL: teselas exited with $status" >&2; exit 1; }
echo "package-check: OK in $(($(date +%s) - start)) s"
