#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then the Windows host's tests, cross-built
# and run under Wine (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Clang builds the sanitized tree in about a third of GCC's time. Line tables only: full debug
# info of the Qt-heavy code makes the build much slower. The application's layers compile in
# batches of files (VELMORA_UNITY), which halves their share of a build from nothing.
cmake -S . -B build-test -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVELMORA_SANITIZE=ON \
    -DVELMORA_UNITY=ON >/dev/null
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Twice as many tests as cores at once: no test depends on timing, so each runs once and a failure
# fails the run, also on a loaded machine.
ctest --test-dir build-test --output-on-failure -j "$((2 * $(nproc)))" --timeout 180

scripts/test-windows.sh
