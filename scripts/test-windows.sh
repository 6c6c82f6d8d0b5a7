#!/usr/bin/env bash
# The Windows part of the test command: builds OrvMorix-x64.dll and OrvMorix-x86.dll with
# mingw-w64, runs the test suites of both under Wine, and renders the same inputs through the
# Linux plug-in and both DLLs to compare the numbers. Installs what it needs; uses a throwaway
# Wine prefix (removed at the end, also when the script is interrupted) and an X server of its own
# (Xvfb). Every step has a time limit, so a hung Wine program cannot hold the caller.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
step() { printf '=== windows [%dm%02ds] %s\n' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)) "$*"; }
# Time-limited commands run in the background and are waited for, so that an interrupt reaches
# this script at once; whatever still runs is ended when the script ends.
running=()
# limit SECONDS COMMAND...: the command, ended (with what it started) when it runs too long.
limit() {
  local seconds=$1
  shift
  timeout --kill-after=30 "$seconds" "$@" &
  running+=($!)
  local status=0
  wait $! || status=$?
  [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || echo "timed out after ${seconds}s: $*" >&2
  return "$status"
}

# The window tests need an X display, and Wine's desktop process takes the display of the
# program that starts it: every Wine program here gets the same one, from a server this script
# starts (it runs again under it).
if [ -z "${ORV_WINE_DISPLAY:-}" ]; then
  step "toolchains and Wine"
  limit 1800 scripts/install-windows-deps.sh
  exec scripts/with-xvfb.sh "$0" "$@"
fi

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/orvmorix-wine.XXXXXX")"
# No Mono or Gecko prompts; no debugger, so a crashing test program ends at once instead of
# waiting in it; no menu builder, so nothing is written into the user's home.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
export QEMU_RESERVED_VA=0xffff0000
export DISPLAY="$ORV_WINE_DISPLAY"
unset WAYLAND_DISPLAY
wineserver=/usr/lib/wine/wineserver64
finish() {
  [ ${#running[@]} -eq 0 ] || kill "${running[@]}" 2>/dev/null || true
  "$wineserver" -k >/dev/null 2>&1 || true
  timeout 60 "$wineserver" -w >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap finish EXIT
# Interrupted or stopped: end through the EXIT trap too.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The prefix (its 32-bit half is slow to make under emulation) is made while the DLLs build.
# The server outlives each program by five minutes, so every later program finds it running,
# and goes by itself when this script is killed before it can end it. Nothing of Wine's may
# hold this script's output, or ctest would wait for it.
"$wineserver" -p300 </dev/null >/dev/null 2>&1
timeout --kill-after=30 900 /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1 &
prefix=$!
running+=("$prefix")

for preset in win64 win32; do
  step "build $preset"
  cmake --preset "$preset" >/dev/null
  limit 2400 cmake --build --preset "$preset"
done
step "build the Linux renderer for the comparison"
cmake --preset linux >/dev/null
limit 2400 cmake --build --preset linux --target OrvMorix orvmorix-crossbuild-render orvmorix-crossbuild-compare \
  orvmorix-render orvmorix-shipped-check

step "wait for the Wine prefix"
wait "$prefix" || { echo "the Wine prefix was not made (status $?)" >&2; exit 1; }

renders=build/crossbuild
rm -rf "$renders"
mkdir -p "$renders"
# The 32-bit render costs most in starting up under emulation: it runs beside the test suites.
(cd "$renders" && exec timeout --kill-after=30 1200 ../../scripts/wine-run.sh win32 \
  ../win32/tests/crossbuild/orvmorix-crossbuild-render.exe x86.bin ../win32/plugin/OrvMorix-x86.dll) &
x86render=$!
running+=("$x86render")

# Each test has its limit from the presets; the whole run has one too.
step "tests x64"
limit 2400 ctest --preset win64
step "tests x86"
limit 2400 ctest --preset win32

step "same numbers: Linux, x64, x86"
(cd "$renders" && limit 600 ../../scripts/wine-run.sh win64 ../win64/tests/crossbuild/orvmorix-crossbuild-render.exe \
  x64.bin ../win64/plugin/OrvMorix-x64.dll)
limit 600 build/linux/tests/crossbuild/orvmorix-crossbuild-render "$renders/linux.bin" build/linux/plugin/OrvMorix.so
wait "$x86render" || { echo "the x86 render failed (status $?)" >&2; exit 1; }
build/linux/tests/crossbuild/orvmorix-crossbuild-compare "$renders/linux.bin" "$renders/x64.bin" "$renders/x86.bin"

step "release archives: packed twice, listed, unpacked and loaded"
limit 1800 tests/release/check-archives.sh build/linux build/win64 build/win32
step "done"
