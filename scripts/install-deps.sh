#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the renderer need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev
  clang libclang-rt-14-dev
  libsndfile1-dev libebur128-dev
  python3-cairo python3-numpy python3-freetype fonts-liberation2 fonts-dejavu-core
  libstb-dev
  zip unzip
  libx11-dev libxtst-dev xvfb
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
