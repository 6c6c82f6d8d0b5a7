#!/usr/bin/env bash
# Builds the release archives from the committed tree:
#   dist/OrvMorix-<version>-linux-x86_64.tar.gz  the plug-in, orvmorix-render, its manual page,
#                                                README, LICENSE, THIRD-PARTY.md
#   dist/OrvMorix-<version>-windows.zip          OrvMorix-x64.dll, OrvMorix-x86.dll, README,
#                                                LICENSE, THIRD-PARTY.md
#   dist/SHA256SUMS
# The version is the project's (CMakeLists.txt). The same commit gives the same bytes: every
# file carries the commit's time (or SOURCE_DATE_EPOCH), names go in byte order, no owner names,
# gzip without a time stamp, no build paths in the binaries, no link time stamp in the DLLs.
#
#   scripts/package.sh                               fresh release builds of everything
#   scripts/package.sh --from-builds LINUX WIN64 WIN32 [--dist DIR]
#                                                    pack existing build folders instead (the
#                                                    test command packs the builds it tested)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() { echo "usage: $0 [--from-builds LINUX_BUILD WIN64_BUILD WIN32_BUILD] [--dist DIR]" >&2; exit 2; }
builds=()
dist=dist
while [ $# -gt 0 ]; do
  case $1 in
    --from-builds) [ $# -ge 4 ] || usage; builds=("$2" "$3" "$4"); shift 4 ;;
    --dist) [ $# -ge 2 ] || usage; dist=$2; shift 2 ;;
    *) usage ;;
  esac
done

version=$(sed -n 's/^project(OrvMorix VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}

if [ ${#builds[@]} -eq 0 ]; then
  scripts/install-deps.sh
  scripts/install-windows-deps.sh
  work=$root/build/package
  rm -rf "$work"
  mkdir -p "$work/source"
  # Only what is committed goes in: no local edits, no stray files.
  git archive HEAD | tar -x -C "$work/source"
  release_build() {  # name, toolchain file or "", targets...
    local name=$1 toolchain=$2
    shift 2
    local options=(-DCMAKE_BUILD_TYPE=Release -DORV_BUILD_TESTS=OFF -DORV_RELEASE_BUILD=ON)
    local ldflags=""
    if [ -n "$toolchain" ]; then
      options+=("-DCMAKE_TOOLCHAIN_FILE=$work/source/$toolchain")
      # Stripped when linked: strip would stamp the DLL with the time of stripping.
      ldflags="-s -Wl,--no-insert-timestamp"
    fi
    # Through the environment, so the toolchain's own flags (static run-time) stay.
    CXXFLAGS="-ffile-prefix-map=$work/source=. -ffile-prefix-map=$work/$name=." LDFLAGS=$ldflags \
      cmake -S "$work/source" -B "$work/$name" -G "Unix Makefiles" "${options[@]}" >/dev/null
    cmake --build "$work/$name" --parallel 2 --target "$@"
  }
  release_build linux "" OrvMorix orvmorix-render
  release_build win64 cmake/toolchains/mingw-x86_64.cmake OrvMorix
  release_build win32 cmake/toolchains/mingw-i686.cmake OrvMorix
  builds=("$work/linux" "$work/win64" "$work/win32")
fi
linux_build=${builds[0]} win64_build=${builds[1]} win32_build=${builds[2]}

stage=$(mktemp -d "${TMPDIR:-/tmp}/orvmorix-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
documents=(README.md LICENSE THIRD-PARTY.md)

linux_name=OrvMorix-$version-linux-x86_64
mkdir "$stage/$linux_name"
install -m 755 "$linux_build/plugin/OrvMorix.so" "$linux_build/host/orvmorix-render" "$stage/$linux_name/"
strip --strip-unneeded "$stage/$linux_name/OrvMorix.so" "$stage/$linux_name/orvmorix-render"
install -m 644 "$linux_build/host/orvmorix-render.1" "${documents[@]}" "$stage/$linux_name/"

windows_name=OrvMorix-$version-windows
mkdir "$stage/$windows_name"
install -m 644 "$win64_build/plugin/OrvMorix-x64.dll" "$win32_build/plugin/OrvMorix-x86.dll" "${documents[@]}" \
  "$stage/$windows_name/"

find "$stage" -mindepth 1 -exec touch -h -d "@$epoch" {} +
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
rm -f "$dist/$linux_name.tar.gz" "$dist/$windows_name.zip" "$dist/SHA256SUMS"
tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu -C "$stage" -cf - "$linux_name" \
  | gzip -9 -n >"$dist/$linux_name.tar.gz"
# zip keeps the names in the order given; -X leaves out owners and extra time fields.
(cd "$stage" && find "$windows_name" -mindepth 1 | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$dist/$windows_name.zip" -@)
(cd "$dist" && sha256sum "$linux_name.tar.gz" "$windows_name.zip" >SHA256SUMS)
cat "$dist/SHA256SUMS"
