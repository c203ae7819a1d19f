#!/bin/sh
# Runs a Windows program under Wine:  wine-run.sh WINE64 PREFIX PROGRAM [ARGS...]
# The prefix is created on first use (about 30 s), once even when several runs
# start together.
set -eu
wine=$1
export WINEPREFIX="$2"
shift 2
export WINEDEBUG="${WINEDEBUG:--all}"
wineserver="$(dirname "$wine")/wineserver"

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.tolvar-ready" ]; then
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-
    "$wineserver" --wait 9>&-
    touch "$WINEPREFIX/.tolvar-ready"
  fi
  # The tests run without a display: windows are made and driven all the
  # same, through Wine's graphics driver that draws nowhere.
  if [ ! -f "$WINEPREFIX/.tolvar-headless" ]; then
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1 9>&-
    touch "$WINEPREFIX/.tolvar-headless"
  fi
  # One server for a run of tests, kept a minute past the last program, spares
  # each program the server's start. Wine's own services start with the first
  # program of a server and live as long as it; they inherit that program's
  # output, so the first program is a no-op with none, or a caller reading a
  # test's output would wait for the server to end. (Neither may keep the lock.)
  if "$wineserver" --persistent=60 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
