#!/usr/bin/env bash
# Installs what is missing and runs every test on two builds, one after the other:
#   1. the program as users build it: scripts/run.sh's compiler (GCC) and flags, from the same
#      preset (CMakePresets.json, "run"), with AddressSanitizer; in build-test-gcc;
#   2. Clang with AddressSanitizer and UndefinedBehaviorSanitizer, where every source file and
#      header of app/ is also compiled alone, without precompiled headers or batches, so each
#      shows that it includes what it uses; in build-test.
# Then the Windows host's tests, cross-built with MinGW-w64 and run under Wine
# (scripts/test-windows.sh).
# VELMORA_JOBS=N bounds both the compilers run at once and the tests run at once (default:
# Ninja's own choice, and twice as many tests as cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
build_jobs=()
if [ -n "${VELMORA_JOBS:-}" ]; then
  [[ $VELMORA_JOBS =~ ^[1-9][0-9]*$ ]] || { echo "VELMORA_JOBS is not a number above 0" >&2; exit 2; }
  build_jobs=(-j "$VELMORA_JOBS")
fi
test_jobs=${VELMORA_JOBS:-$((2 * $(nproc)))}

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for preset in test-gcc test-clang; do
  dir=build-${preset}
  [ "$preset" = test-clang ] && dir=build-test
  echo "== $preset: building in $dir"
  cmake --preset "$preset" >/dev/null
  cmake --build "$dir" "${build_jobs[@]}"
  echo "== $preset: running the tests"
  # Twice as many tests as cores at once: no test depends on timing, so each runs once and a
  # failure fails the run, also on a loaded machine. Each test's time limit is its own, set
  # where the tests are declared (tests/CMakeLists.txt), so none is given here.
  ctest --test-dir "$dir" --output-on-failure -j "$test_jobs"
done

scripts/test-windows.sh
