#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without VELMORA_API_URL
# it starts the demo server on a free loopback port and points the program at it.
# The first run builds the program from nothing (see the README for what that costs); Ninja
# shows its progress as it goes. The tests check this same build: scripts/test.sh builds it
# again with AddressSanitizer from the same preset (CMakePresets.json).
# VELMORA_JOBS=N bounds the compilers run at once (default: Ninja's own choice).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset run >/dev/null
build_jobs=()
if [ -n "${VELMORA_JOBS:-}" ]; then
  [[ $VELMORA_JOBS =~ ^[1-9][0-9]*$ ]] || { echo "VELMORA_JOBS is not a number above 0" >&2; exit 2; }
  build_jobs=(-j "$VELMORA_JOBS")
fi
cmake --build build "${build_jobs[@]}" --target velmora demo-server

if [ -z "${VELMORA_API_URL:-}" ]; then
  portfile=$(mktemp)
  build/tools/demo-server/demo-server --port-file "$portfile" &
  demo_pid=$!
  trap 'kill $demo_pid 2>/dev/null || true; rm -f "$portfile"' EXIT
  # Interrupted or stopped: leave through the exit trap, so the demo server goes too.
  trap 'exit 130' INT
  trap 'exit 143' TERM
  for _ in $(seq 1 100); do [ -s "$portfile" ] && break; sleep 0.1; done
  export VELMORA_API_URL="http://127.0.0.1:$(cat "$portfile")"
  echo "Demo server at $VELMORA_API_URL (sign in with 9876543210, code 123456)"
fi

# The program runs as a child, not in place of this script (no exec): the exit trap above must
# still run when it ends, or the demo server would keep listening.
status=0
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the program under xvfb-run." >&2
  # Nobody sees this display: the program is told, so that it never waits on a message box.
  VELMORA_VIRTUAL_DISPLAY=1 xvfb-run -a -s "-screen 0 1400x900x24" build/host/velmora ||
    status=$?
else
  build/host/velmora || status=$?
fi
exit $status
