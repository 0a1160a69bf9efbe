#!/bin/sh
# Removes the files that a list names, one path a line, as CMake writes the list
# of what it installed (install_manifest.txt, which has no newline after its
# last line). Folders stay.
# Usage: scripts/uninstall.sh <list>
set -eu
while IFS= read -r file || [ -n "$file" ]; do
    rm -fv "$file"
done <"$1"
