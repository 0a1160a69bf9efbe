#!/bin/sh
# Installs the built game under a prefix (and DESTDIR, from the environment) and
# keeps, for scripts/uninstall.sh, the list of the files it installed and of the
# folders it made: those that did not exist before, found by installing first
# into a scratch folder. The folders of an earlier install stay in the list.
# Usage: scripts/install.sh <build folder> <prefix> <folder for the lists>
set -eu
build=$1 prefix=$2 lists=$3
stage=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
# Each installed file's folders, from the deepest up, that are not there yet.
sed "s|^$stage||" "$build/install_manifest.txt" | while IFS= read -r file || [ -n "$file" ]; do
    folder=${file%/*}
    while [ -n "$folder" ] && [ ! -d "${DESTDIR:-}$folder" ]; do
        echo "${DESTDIR:-}$folder"
        folder=${folder%/*}
    done
done >"$stage/folders"
DESTDIR="${DESTDIR:-}" cmake --install "$build" --prefix "$prefix" --strip
cp "$build/install_manifest.txt" "$lists/installed-files.txt"
# Deepest first, so that a folder is emptied before its parent is tried.
cat "$stage/folders" "$lists/installed-folders.txt" 2>/dev/null | LC_ALL=C sort -u -r >"$stage/all"
mv "$stage/all" "$lists/installed-folders.txt"
