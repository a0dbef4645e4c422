#!/bin/sh
# Runs a Windows test program under Wine in the build's own Wine prefix ($WINEPREFIX).
#   wine-run.sh --boot   prepares the prefix; when Wine cannot start here it leaves the reason
#                        in "$WINEPREFIX.unavailable" and every test is then skipped with it
#   wine-run.sh --stop   ends the prefix's Wine processes
#   wine-run.sh PROGRAM [ARGS...]
set -u
: "${WINEPREFIX:?WINEPREFIX must name the build's Wine prefix}"
export WINEDEBUG=-all WINEARCH=win64
# No .NET or HTML engine installers, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unavailable="$WINEPREFIX.unavailable"
skip=77

give_up() {
  echo "$1" > "$unavailable"
  echo "Windows tests skipped: $1"
  exit 0
}

case "${1:-}" in
--boot)
  rm -f "$unavailable"
  command -v wine > /dev/null || give_up "wine is not installed (scripts/install-deps.sh installs it)"
  [ -n "${DISPLAY:-}" ] || give_up "Wine needs a display for top-level windows; run under xvfb-run"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    if ! timeout 150 wine wineboot.exe --init > "$WINEPREFIX.boot.log" 2>&1; then
      wineserver -k 2> /dev/null
      give_up "wineboot did not finish within 150 s (see $WINEPREFIX.boot.log)"
    fi
    # Without a window manager under Xvfb, Wine would wait for one on every show and hide.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      >> "$WINEPREFIX.boot.log" 2>&1
  fi
  # Wine must really run a program here before the tests rely on it.
  if ! timeout 60 wine cmd.exe /c exit 0 > /dev/null 2>&1; then
    wineserver -k 2> /dev/null
    give_up "Wine could not run a program in $WINEPREFIX"
  fi
  echo "Wine prefix ready: $WINEPREFIX"
  exit 0
  ;;
--stop)
  wineserver -k 2> /dev/null
  exit 0
  ;;
esac

if [ -f "$unavailable" ]; then
  echo "Skipped: $(cat "$unavailable")"
  exit $skip
fi
exec wine "$@"
