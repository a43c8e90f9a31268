#!/usr/bin/env bash
# Runs a Windows program under Wine and hands back its exit status.
#
#   wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]
#   wine-run.sh [--prefix DIR] --init     # only make the prefix
#
# Prefix: $WINEPREFIX if set, else --prefix DIR (the cross toolchain passes
# one under the build tree), else a per-user cache folder. The first run
# creates the prefix quietly (about 5 s, ~700 MB); concurrent first runs
# (ctest -j) wait on a lock instead of racing wineboot. Making it at build
# time (--init) keeps that out of time-limited steps such as gtest discovery.
#
# Wine's C runtime writes text-mode "\r\n"; carriage returns are dropped
# from stdout and stderr so ctest, gtest discovery and text comparisons see
# plain lines. TAPSTEP_WINE_KEEP_CR=1 passes the output through untouched.
set -u

WINE=${TAPSTEP_WINE:-/usr/lib/wine/wine64}

# Wine turns Windows file names into Unix ones in the locale's character set: under a plain C
# locale a name like "hôte" has no Unix form. Our paths are UTF-8.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *[Uu][Tt][Ff]-8* | *[Uu][Tt][Ff]8*) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac

prefix_arg=
if [ "${1:-}" = "--prefix" ]; then
  prefix_arg=${2:?wine-run.sh: --prefix needs a folder}
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: wine-run.sh [--prefix DIR] PROGRAM [ARGS...] | --init" >&2
  exit 2
fi

if [ -z "${WINEPREFIX:-}" ]; then
  if [ -n "$prefix_arg" ]; then
    WINEPREFIX=$prefix_arg
  elif [ -n "${HOME:-}" ]; then
    WINEPREFIX=${XDG_CACHE_HOME:-$HOME/.cache}/tapstep-wine
  else
    WINEPREFIX=/tmp/tapstep-wine-$(id -u)
  fi
fi
case $WINEPREFIX in /*) ;; *) WINEPREFIX=$PWD/$WINEPREFIX ;; esac
export WINEPREFIX
export WINEDEBUG=-all
# No window system is needed for console programs; keep Wine from trying one.
unset DISPLAY WAYLAND_DISPLAY

if [ ! -x "$WINE" ]; then
  echo "wine-run.sh: $WINE not found (apt-get install wine64)" >&2
  exit 127
fi

ready=$WINEPREFIX/.tapstep-ready
if [ ! -e "$ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")" || exit 1
  (
    flock 9 || exit 1
    if [ ! -e "$ready" ]; then
      making=$WINEPREFIX/.tapstep-initialising
      # Only a prefix we left half-made is wiped; anybody else's is kept.
      [ -e "$making" ] && rm -rf "$WINEPREFIX"
      if [ ! -e "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX" && touch "$making" || exit 1
        # Neither Mono nor Gecko is installed; don't look for them.
        if ! WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot --init </dev/null >/dev/null 2>&1 9>&-; then
          echo "wine-run.sh: could not create the Wine prefix $WINEPREFIX" >&2
          exit 1
        fi
        # A crashing test should fail at once, not wait for winedbg.
        "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
          /v Debugger /t REG_SZ /d '' /f </dev/null >/dev/null 2>&1 9>&-
        rm -f "$making"
      fi
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock" || exit 1
  # (Wine is started with the lock closed: a lingering wineserver that
  # inherited it would hold every other run back until it exits.)
fi

if [ "$1" = "--init" ]; then
  exit 0
fi

# Wine's background processes (wineserver, services.exe, winedevice.exe)
# outlive the program and keep the stderr they were started with; started by
# the program they would hold our filter, or ctest, open for seconds after
# it ends. So when no server runs for this prefix, start them on /dev/null.
server_running() {
  local dir id base
  dir=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 1
  id=$(stat -c '%d %i' "$WINEPREFIX" | awk '{ printf "%x-%x", $1, $2 }')
  for base in "${TMPDIR:-/tmp}" /tmp; do
    [ -S "$base/$dir/server-$id/socket" ] && return 0
  done
  return 1
}
if ! server_running; then
  (
    flock 9
    server_running || "$WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&-
  ) 9>"$WINEPREFIX.lock"
fi

if [ "${TAPSTEP_WINE_KEEP_CR:-0}" = 1 ]; then
  exec "$WINE" "$@"
fi

exec 4> >(tr -d '\r' >&2)
filter=$!
"$WINE" "$@" 2>&4 | tr -d '\r'
status=${PIPESTATUS[0]}
# Let the stderr filter drain before we exit.
exec 4>&-
wait "$filter" 2>/dev/null
exit "$status"
