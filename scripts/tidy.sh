#!/bin/sh
# clang-tidy, with the checks in .clang-tidy, over the files of a build's compile
# database whose path matches a pattern. Shows the findings alone, not clang's
# counts of the warnings that it hides, then one line with the result.
# Usage: scripts/tidy.sh <build folder> <jobs> <path pattern>
set -eu
out=$(mktemp "${TMPDIR:-/tmp}/tilvaro-tidy-XXXXXX")
trap 'rm -f "$out"' EXIT
run-clang-tidy -p "$1" -j "$2" -quiet "$3" >"$out" 2>&1 && status=0 || status=$?
files=$(grep -c '^clang-tidy[-0-9]* ' "$out" || true)
# clang-tidy colours its findings; a terminal keeps the colours, with the codes of
# the hidden lines, so that none bleeds into the next line.
[ -t 1 ] && colour=1 || colour=0
awk -v colour=$colour '
    {
        plain = $0
        gsub(/\033\[[0-9;]*m/, "", plain)
        hidden = plain ~ /^clang-tidy[-0-9]* / || plain ~ /^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$/ \
                 || plain ~ /^Suppressed [0-9]+ warnings/ || plain ~ /^Use -header-filter=/ || plain == ""
        if (!colour) {
            if (!hidden) print plain
            next
        }
        if (!hidden) { print; next }
        codes = ""
        line = $0
        while (match(line, /\033\[[0-9;]*m/)) {
            codes = codes substr(line, RSTART, RLENGTH)
            line = substr(line, RSTART + RLENGTH)
        }
        printf "%s", codes
    }' "$out"
if [ "$files" -eq 0 ]; then
    echo "tidy: no file in the compile database matches $3" >&2
    exit 1
elif [ "$status" -eq 0 ]; then
    echo "tidy: no finding; files checked: $files"
else
    echo "tidy: findings above; files checked: $files" >&2
    exit 1
fi
