#!/bin/sh
# Removes the files that a list names, one path a line, as CMake writes the list
# of what it installed (install_manifest.txt, which has no newline after its
# last line), then the folders that the second list names, deepest first, as
# scripts/install.sh records the ones the install made, where they are left
# empty.
# Usage: scripts/uninstall.sh <list of files> [<list of folders>]
set -eu
while IFS= read -r file || [ -n "$file" ]; do
    rm -fv "$file"
done <"$1"
[ $# -lt 2 ] || [ ! -f "$2" ] || while IFS= read -r folder; do
    [ ! -d "$folder" ] || rmdir -v --ignore-fail-on-non-empty "$folder"
done <"$2"
