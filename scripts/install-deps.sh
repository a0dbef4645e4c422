#!/usr/bin/env bash
# Installs the Debian packages the program needs: `install-deps.sh run` what building and running
# it needs (scripts/run.sh), `install-deps.sh test` that and what the tests need besides
# (scripts/test.sh: Clang, the Windows cross-compilers, Wine, the X tools).
# Safe to run again: apt only installs what is missing.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ python3 pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools
  qcoro-qt6-dev libboost-json1.81-dev qtkeychain-qt6-dev
  libqrcodegencpp-dev libzxing-dev
  qt6-pdf-dev qt6-svg-dev qt6-multimedia-dev qt6-httpserver-dev
  qt6-image-formats-plugins libgl-dev libxcb1-dev
  fonts-noto-core fonts-noto-color-emoji
  # A virtual display, for a machine without a desktop.
  xvfb xauth
)
test_packages=(
  clang lld libclang-rt-14-dev clang-format
  x11-utils poppler-utils
  # A second sans face, which a document test gives for "Helvetica" to show that documents keep
  # their own face.
  fonts-dejavu-core
  # The Windows host: cross-built with MinGW-w64, tested under Wine (64-bit only).
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 wine wine64
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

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
