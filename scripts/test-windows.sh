#!/usr/bin/env bash
# The Windows part of the test command: builds OrvMorix-x64.dll and OrvMorix-x86.dll with
# mingw-w64, runs the test suites of both under Wine, and renders the same inputs through the
# Linux plug-in and both DLLs to compare the numbers. Installs what it needs; uses a throwaway
# Wine prefix and an X server of its own (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
step() { printf '=== windows [%dm%02ds] %s\n' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)) "$*"; }

# The window tests need an X display, and Wine's desktop process takes the display of the
# program that starts it: every Wine program here gets the same one, from a server this script
# starts (it runs again under it).
if [ -z "${ORV_WINE_DISPLAY:-}" ]; then
  step "toolchains and Wine"
  scripts/install-windows-deps.sh
  exec scripts/with-xvfb.sh "$0" "$@"
fi

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/orvmorix-wine.XXXXXX")"
# No Mono or Gecko prompts; no debugger, so a crashing test program ends at once instead of
# waiting in it.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" QEMU_RESERVED_VA=0xffff0000
export DISPLAY="$ORV_WINE_DISPLAY"
unset WAYLAND_DISPLAY
wineserver=/usr/lib/wine/wineserver64
finish() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap finish EXIT

# The prefix (its 32-bit half is slow to make under emulation) is made while the DLLs build.
# A persistent server keeps its services up for every later program; nothing of Wine's may hold
# this script's output, or ctest would wait for it.
"$wineserver" -p </dev/null >/dev/null 2>&1
/usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1 &
prefix=$!

for preset in win64 win32; do
  step "build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
step "build the Linux renderer for the comparison"
cmake --preset linux >/dev/null
cmake --build --preset linux --target OrvMorix orvmorix-crossbuild-render orvmorix-crossbuild-compare orvmorix-render \
  orvmorix-shipped-check

step "wait for the Wine prefix"
wait "$prefix"

renders=build/crossbuild
rm -rf "$renders"
mkdir -p "$renders"
# The 32-bit render costs most in starting up under emulation: it runs beside the test suites.
(cd "$renders" && ../../scripts/wine-run.sh win32 ../win32/tests/crossbuild/orvmorix-crossbuild-render.exe x86.bin \
  ../win32/plugin/OrvMorix-x86.dll) &
x86render=$!

step "tests x64"
ctest --preset win64 --timeout 1500
step "tests x86"
ctest --preset win32 --timeout 1500

step "same numbers: Linux, x64, x86"
(cd "$renders" && ../../scripts/wine-run.sh win64 ../win64/tests/crossbuild/orvmorix-crossbuild-render.exe x64.bin \
  ../win64/plugin/OrvMorix-x64.dll)
build/linux/tests/crossbuild/orvmorix-crossbuild-render "$renders/linux.bin" build/linux/plugin/OrvMorix.so
wait "$x86render"
build/linux/tests/crossbuild/orvmorix-crossbuild-compare "$renders/linux.bin" "$renders/x64.bin" "$renders/x86.bin"

step "release archives: packed twice, listed, unpacked and loaded"
tests/release/check-archives.sh build/linux build/win64 build/win32
step "done"
