#!/usr/bin/env bash
# Installs a native build into a scratch DESTDIR as a user or a package would, compares the tree
# with what should be there, and uses it: the plug-in is loaded from lib/vst through
# VSTPluginMain, and the installed renderer finds it there on its own and renders through it.
#   check-install.sh BUILD_DIR SHIPPED_CHECK
set -euo pipefail
build=$1
shipped_check=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvmorix-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

prefix=/opt/orvmorix-test
DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$scratch/root$prefix"

expected="bin/orvmorix-render
lib/vst/OrvMorix.so
share/doc/orvmorix/LICENSE
share/doc/orvmorix/README.md
share/doc/orvmorix/THIRD-PARTY.md
share/man/man1/orvmorix-render.1"
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ from the expected list:
$(diff <(echo "$expected") <(echo "$actual") || true)"
[ -x "$root/bin/orvmorix-render" ] || fail "the renderer is not executable"
if readelf -d "$root/bin/orvmorix-render" | grep -qE 'R(UN)?PATH'; then fail "the installed renderer keeps a build path"; fi

"$shipped_check" "$root/lib/vst/OrvMorix.so"

# Moved away from the build tree, the renderer must find the installed plug-in, not the built one.
programs=$("$root/bin/orvmorix-render" --list-programs)
[ "$(echo "$programs" | wc -l)" -eq 27 ] || fail "the installed renderer lists $(echo "$programs" | wc -l) programs, not 27"
"$root/bin/orvmorix-render" --quiet --demo "$scratch/demo" --json "$scratch/demo.json"
grep -q "\"plugin\": \"$root/bin/../lib/vst/OrvMorix.so\"" "$scratch/demo.json" \
  || fail "the installed renderer loaded another plug-in: $(grep '"plugin"' "$scratch/demo.json" | head -1)"
[ -s "$scratch/demo/demo-output-oversampled.wav" ] || fail "the demo wrote no output"
if command -v man >/dev/null; then
  man -l "$root/share/man/man1/orvmorix-render.1" >/dev/null 2>&1 || fail "the manual page does not format"
fi
echo "install tree complete and working: $root"
