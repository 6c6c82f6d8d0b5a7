#!/usr/bin/env bash
# Runs a command with an X server of its own (Xvfb, 24-bit, on a free display number):
#   scripts/with-xvfb.sh command [arguments...]
# DISPLAY names it, and ORV_WINE_DISPLAY too, which scripts/wine-run.sh hands to Wine programs.
# The server ends with the command. Under a caller that holds a display for Wine already
# (ORV_WINE_DISPLAY, as scripts/test-windows.sh does), that one serves: Wine's desktop process
# lives on the display it started with.
set -euo pipefail

if [ -n "${ORV_WINE_DISPLAY:-}" ]; then
  DISPLAY="$ORV_WINE_DISPLAY" exec "$@"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/orvmorix-xvfb.XXXXXX")"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" </dev/null >/dev/null 2>"$work/log" &
server=$!
finish() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# The server writes its display number, then a newline, once it takes connections.
for _ in $(seq 200); do
  grep -q . "$work/display" 2>/dev/null && [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
display=":$(head -n1 "$work/display")"
[ "$display" != ":" ] || { echo "Xvfb gave no display number" >&2; exit 1; }

DISPLAY="$display" ORV_WINE_DISPLAY="$display" "$@"
