#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Safe to run again: apt only installs what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang lld libclang-rt-14-dev pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools
  qcoro-qt6-dev libboost-json1.81-dev qtkeychain-qt6-dev
  libqrcodegencpp-dev libzxing-dev
  qt6-pdf-dev qt6-svg-dev qt6-multimedia-dev qt6-httpserver-dev
  qt6-image-formats-plugins libgl-dev
  fonts-noto-core fonts-noto-color-emoji
  xvfb xauth x11-utils poppler-utils
  # The Windows host: cross-built with MinGW-w64, tested under Wine (64-bit only).
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 wine wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
