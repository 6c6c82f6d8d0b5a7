#!/usr/bin/env bash
# Installs the Windows cross toolchains (mingw-w64, posix threads), Wine (64- and 32-bit) and
# xdotool (the editor window tests type into Wine's windows through the X server),
# and lets this machine start 32-bit programs: natively when the kernel can, otherwise
# through qemu-user registered for i386 ELF files (binfmt_misc, machine-wide until reboot).
# Safe to run again: with everything in place it needs neither root nor sudo.
set -euo pipefail
source "$(dirname "$0")/lib/apt.sh"

packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386 libstb-dev fonts-liberation2 xvfb xdotool)
mapfile -t missing < <(apt_missing "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  require_root "Installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
  apt_install "${missing[@]}"
fi

# --- 32-bit programs ---
# The i386 dynamic loader is itself a 32-bit program: if it starts, the kernel runs i386 (natively,
# or through an emulator registered earlier) and nothing more is needed.
runs_i386() { /lib/ld-linux.so.2 --help >/dev/null 2>&1; }
runs_i386 && exit 0

binfmt=/proc/sys/fs/binfmt_misc
apt_install qemu-user
if [ ! -e "$binfmt/register" ]; then
  require_root "Mounting binfmt_misc"
  as_root mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true
fi
[ -e "$binfmt/register" ] || { echo "binfmt_misc is not available: cannot run 32-bit programs" >&2; exit 1; }
if [ ! -e "$binfmt/qemu-i386" ]; then
  require_root "Registering qemu-i386 for 32-bit programs"
  # Match i386 executables and shared objects (ELF class 32, little-endian, machine 3).
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::${magic}:${mask}:/usr/bin/qemu-i386:F" | as_root tee "$binfmt/register" >/dev/null
elif ! grep -qx enabled "$binfmt/qemu-i386"; then
  require_root "Enabling qemu-i386 for 32-bit programs"
  echo 1 | as_root tee "$binfmt/qemu-i386" >/dev/null
fi
runs_i386 || { echo "i386 emulation did not start" >&2; exit 1; }
