#!/usr/bin/env bash
# Cross-builds the Windows host program and its tests with MinGW-w64 and runs the tests under
# Wine on a virtual display. The Wine prefix lives in build-win/wineprefix. When Wine cannot
# start here, the tests are reported as skipped with the reason.
# VELMORA_JOBS=N bounds the compilers and the tests run at once (default: Ninja's own choice,
# and as many tests as cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S host/win32 -B build-win -G Ninja --toolchain "$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug > /dev/null
build_jobs=()
if [ -n "${VELMORA_JOBS:-}" ]; then
  [[ $VELMORA_JOBS =~ ^[1-9][0-9]*$ ]] || { echo "VELMORA_JOBS is not a number above 0" >&2; exit 2; }
  build_jobs=(-j "$VELMORA_JOBS")
fi
cmake --build build-win "${build_jobs[@]}"
# The screen is large enough for the window at 150 % (2049 x 1230). Each test's time limit is
# its own (host/win32/tests/CMakeLists.txt).
xvfb-run -a -s "-screen 0 2560x1600x24" \
  ctest --test-dir build-win --output-on-failure -j "${VELMORA_JOBS:-$(nproc)}"
if [ -f build-win/wineprefix.unavailable ]; then
  echo "Windows host tests SKIPPED: $(cat build-win/wineprefix.unavailable)" >&2
fi
