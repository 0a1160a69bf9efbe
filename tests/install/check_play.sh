#!/bin/sh
# ./play on a machine without a display: the game is built, and one line says
# so, where it is and that it needs a display; the status is not 0, and no line
# of make's says that something failed. Run again with nothing to build, that
# line is all it prints, from an IDE (no terminal) as at a terminal, where make
# and CMake print otherwise: script(1) gives the terminal.
# Usage: check_play.sh <source folder> <build folder>
set -eu
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-play.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
build=$(cd "$2" && pwd)
# ./play without a display, and without make's word that a terminal is there
# (through ctest from a make at a terminal); the paths go through the
# environment, for the shell that script(1) starts.
export PLAY_SCRIPT="$1/play" PLAY_BUILD="$build"
play='exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u MAKE_TERMOUT -u MAKEFLAGS -u MFLAGS TILVARO_ALLOW_ROOT=1 BUILD="$PLAY_BUILD" sh "$PLAY_SCRIPT"'
# play_on <how>: ./play, its output in $tmp/out and its status in $status; how is
# "pipe" (no terminal) or "terminal".
play_on() {
    status=0
    if [ "$1" = terminal ]; then
        SHELL=/bin/sh script -qec "$play" /dev/null </dev/null >"$tmp/tty" 2>&1 || status=$?
        tr -d '\r' <"$tmp/tty" >"$tmp/out"
    else
        sh -c "$play" >"$tmp/out" 2>&1 </dev/null || status=$?
    fi
}
expected="play: the game is built, as $build/src/tilvaro, and needs a display to show it on: start it in a desktop session (or over ssh -X)"
play_on pipe
if [ "$status" -eq 0 ] || [ "$(tail -n 1 "$tmp/out")" != "$expected" ] || grep -q 'Error [0-9]' "$tmp/out"; then
    echo "FAIL: ./play without a display ended with $status and said:" >&2
    cat "$tmp/out" >&2
    exit 1
fi
[ -x "$build/src/tilvaro" ] || { echo "FAIL: ./play built no $build/src/tilvaro" >&2; exit 1; }
# Again, with nothing left to build: that one line alone.
for how in pipe terminal; do
    play_on $how
    if [ "$status" -eq 0 ] || [ "$(cat "$tmp/out")" != "$expected" ]; then
        echo "FAIL: ./play with nothing to build ($how) ended with $status and said more than its one line:" >&2
        cat "$tmp/out" >&2
        exit 1
    fi
done
echo "play: all checks passed"
