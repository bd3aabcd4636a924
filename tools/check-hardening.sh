#!/bin/sh
# Checks that a built program carries the hardening of the release build, from its ELF headers:
#   tools/check-hardening.sh build/release/teselas
# full RELRO (a GNU_RELRO segment, and BIND_NOW so that it covers the GOT), stack canaries
# (__stack_chk_fail), checked buffer calls (some __*_chk), control-flow marks (endbr64 on x86-64)
# and a position-independent executable. Stack-clash probes leave no mark to read.
set -eu
bin=${1:?usage: check-hardening.sh PROGRAM}
command -v readelf >/dev/null || { echo "check-hardening: readelf is missing (binutils)"; exit 1; }
headers=$(readelf -W --program-headers --dynamic --file-header "$bin")
symbols=$(readelf -W --dyn-syms "$bin")
failed=0
check() {
  if printf '%s\n' "$2" | grep -Eq "$3"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi
}
check "relocations read-only after start (GNU_RELRO)" "$headers" 'GNU_RELRO'
check "bound at start (BIND_NOW)" "$headers" '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW'
check "position-independent executable" "$headers" 'Type:[[:space:]]+DYN'
check "stack canaries (-fstack-protector-strong)" "$symbols" ' __stack_chk_fail'
check "checked buffer calls (_FORTIFY_SOURCE)" "$symbols" ' __[a-z_]+_chk(@|$| )'
# The program-wide IBT and SHSTK property needs every object marked, and Debian's C start files are
# not; so the marks are looked for where they are: an endbr64 opening the program's own functions.
if [ "$(uname -m)" = x86_64 ]; then
  command -v objdump >/dev/null || { echo "check-hardening: objdump is missing (binutils)"; exit 1; }
  check "control-flow marks (-fcf-protection)" "$(objdump -d --disassemble=main "$bin" | sed -n '/<main>:/,+1p')" 'endbr64'
fi
exit $failed
