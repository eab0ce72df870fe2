#!/bin/sh
# Runs Windows programs of the build under Wine, headless and quiet, in a
# prefix of their own:
#   wine-run.sh PREFIX PROGRAM [ARGUMENTS...]   run a program
#   wine-run.sh PREFIX --boot                   set the prefix up, start the server
#   wine-run.sh PREFIX --stop                   end the server and every program in it
# The prefix is set up on first use. Wine's crash debugger is off: with it, a
# crashing program exits with status 0.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 PREFIX PROGRAM [ARGUMENTS...] | PREFIX --boot | PREFIX --stop" >&2
    exit 2
fi
WINEPREFIX=$(realpath -m "$1")
shift
export WINEPREFIX
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY
wine=${TK_WINE:-/usr/lib/wine/wine64}
wineserver=${TK_WINESERVER:-/usr/lib/wine/wineserver64}
# The server lingers this long after its last program, so that the programs
# of one test run share it.
persist=${TK_WINE_PERSIST:-30}

if [ "$1" = "--stop" ]; then
    [ -d "$WINEPREFIX" ] || exit 0
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    "$wineserver" -w </dev/null >/dev/null 2>&1 || true
    exit 0
fi

# Under a lock, since tests start in parallel: a server that is not running
# yet is started here, detached, and wineboot brings up Wine's own processes
# (services, desktop) with their output in PREFIX.log. Were they started by a
# test program instead, they would hold its pipes until the server ends.
mkdir -p "$WINEPREFIX"
(
    flock 9
    # (Neither the server nor wineboot's processes may keep the lock open.)
    if "$wineserver" -p"$persist" </dev/null >/dev/null 2>&1 9>&- || [ ! -f "$WINEPREFIX/.tk-booted" ]; then
        init=""
        [ -f "$WINEPREFIX/.tk-booted" ] || init=-i
        if ! "$wine" wineboot.exe $init </dev/null >>"$WINEPREFIX.log" 2>&1 9>&-; then
            echo "wine-run: starting Wine in $WINEPREFIX failed, see $WINEPREFIX.log" >&2
            exit 1
        fi
        touch "$WINEPREFIX/.tk-booted"
    fi
) 9>"$WINEPREFIX.lock"
if [ "$1" = "--boot" ]; then
    exit 0
fi
exec "$wine" "$@"
