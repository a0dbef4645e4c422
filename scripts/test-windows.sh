#!/usr/bin/env bash
# Cross-builds the Windows host program and its tests with MinGW-w64 and runs the tests under
# Wine on a virtual display. The Wine prefix lives in build-win/wineprefix. When Wine cannot
# start here, the tests are reported as skipped with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S host/win32 -B build-win -G Ninja --toolchain "$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build-win
# The screen is large enough for the window at 150 % (2049 x 1230).
xvfb-run -a -s "-screen 0 2560x1600x24" \
  ctest --test-dir build-win --output-on-failure -j "$(nproc)" --timeout 120
if [ -f build-win/wineprefix.unavailable ]; then
  echo "Windows host tests SKIPPED: $(cat build-win/wineprefix.unavailable)" >&2
fi
