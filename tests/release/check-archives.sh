#!/usr/bin/env bash
# The release archives, checked as a user meets them: scripts/package.sh packs the given
# builds twice (the bytes must agree), then each archive is listed, verified against
# SHA256SUMS, unpacked, and its plug-ins loaded through VSTPluginMain: the Linux one natively
# (and by the unpacked renderer, which must find it beside itself), each DLL under Wine by a
# checker of its own bitness. The x86 DLL is loaded in one process, as 32-bit programs may run
# under an emulator here.
#   check-archives.sh LINUX_BUILD WIN64_BUILD WIN32_BUILD
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
builds=("$(cd "$1" && pwd)" "$(cd "$2" && pwd)" "$(cd "$3" && pwd)")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvmorix-archives.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-archives: $*" >&2; exit 1; }

version=$(sed -n 's/^project(OrvMorix VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
linux=OrvMorix-$version-linux-x86_64
windows=OrvMorix-$version-windows

for run in first second; do
  scripts/package.sh --from-builds "${builds[@]}" --dist "$scratch/$run" >/dev/null
done
for file in "$linux.tar.gz" "$windows.zip" SHA256SUMS; do
  cmp "$scratch/first/$file" "$scratch/second/$file" || fail "$file differs between two runs"
done
(cd "$scratch/first" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the archives"

expect_listing() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1 holds other files than expected:
$(diff <(echo "$2") <(echo "$3") || true)"
}
expect_listing "$linux.tar.gz" "$linux/
$linux/LICENSE
$linux/OrvMorix.so
$linux/README.md
$linux/THIRD-PARTY.md
$linux/orvmorix-render
$linux/orvmorix-render.1" "$(tar -tzf "$scratch/first/$linux.tar.gz")"
expect_listing "$windows.zip" "$windows/LICENSE
$windows/OrvMorix-x64.dll
$windows/OrvMorix-x86.dll
$windows/README.md
$windows/THIRD-PARTY.md" "$(unzip -Z1 "$scratch/first/$windows.zip")"

mkdir "$scratch/unpacked"
tar -xzf "$scratch/first/$linux.tar.gz" -C "$scratch/unpacked"
unzip -q "$scratch/first/$windows.zip" -d "$scratch/unpacked"

# Linux: the plug-in, and the renderer beside it using it.
"${builds[0]}/tests/release/orvmorix-shipped-check" "$scratch/unpacked/$linux/OrvMorix.so"
"$scratch/unpacked/$linux/orvmorix-render" --quiet --demo "$scratch/demo" --json "$scratch/demo.json"
grep -q "\"plugin\": \"$scratch/unpacked/$linux/OrvMorix.so\"" "$scratch/demo.json" \
  || fail "the unpacked renderer loaded another plug-in: $(grep '"plugin"' "$scratch/demo.json" | head -1)"

# Windows: a bare name from the unpacked folder, so Wine looks for the DLL there.
cd "$scratch/unpacked/$windows"
"$root/scripts/wine-run.sh" win64 "${builds[1]}/tests/release/orvmorix-shipped-check.exe" OrvMorix-x64.dll
"$root/scripts/wine-run.sh" win32 "${builds[2]}/tests/release/orvmorix-shipped-check.exe" OrvMorix-x86.dll
echo "release archives reproducible, complete and loading: $linux.tar.gz, $windows.zip"
