#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the renderer need.
# Safe to run again: only missing packages are installed, and with nothing missing it needs
# neither root nor sudo.
set -euo pipefail
source "$(dirname "$0")/lib/apt.sh"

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

apt_install "${packages[@]}"
