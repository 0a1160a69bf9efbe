#!/bin/sh
# ./play on a machine without a display: the game is built, and one line says
# so, where it is and that it needs a display; the status is not 0, and no line
# of make's says that something failed. Run again with nothing to build, that
# line is all it prints.
# Usage: check_play.sh <source folder> <build folder>
set -eu
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-play.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
build=$(cd "$2" && pwd)
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TILVARO_ALLOW_ROOT=1 BUILD="$build" \
    sh "$1/play" >"$tmp/out" 2>&1 </dev/null || status=$?
expected="play: the game is built, as $build/src/tilvaro, and needs a display to show it on: start it in a desktop session (or over ssh -X)"
if [ "$status" -eq 0 ] || [ "$(tail -n 1 "$tmp/out")" != "$expected" ] || grep -q 'Error [0-9]' "$tmp/out"; then
    echo "FAIL: ./play without a display ended with $status and said:" >&2
    cat "$tmp/out" >&2
    exit 1
fi
[ -x "$build/src/tilvaro" ] || { echo "FAIL: ./play built no $build/src/tilvaro" >&2; exit 1; }
# Again, with nothing left to build: that one line alone.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TILVARO_ALLOW_ROOT=1 BUILD="$build" \
    sh "$1/play" >"$tmp/out" 2>&1 </dev/null || true
if [ "$(cat "$tmp/out")" != "$expected" ]; then
    echo "FAIL: ./play with nothing to build said more than its one line:" >&2
    cat "$tmp/out" >&2
    exit 1
fi
echo "play: all checks passed"
