#!/bin/sh
# Builds the Debian source and binary packages with dpkg-buildpackage, from a copy
# of the sources in <folder>/tilvaro-<upstream version>: the files git tracks (those added
# with `git add` included), as they are in the work tree, so that work not yet
# committed is packed too; nothing that git does not track (a build folder, a
# scratch file, a new file not yet added) goes in, and the build needs nothing
# else, as it makes every other file itself. The same files but debian/ make the
# upstream tarball, <folder>/tilvaro_<upstream version>.orig.tar.xz, packed the
# same way each time (names sorted, owners 0, times those of the changelog's
# last entry), so that the source package holds no patch. The source tree gets none of
# dpkg-buildpackage's by-products. A release's upstream tarball is made from its
# tag instead, by scripts/orig.sh. The packages, the .changes and the build log
# (tilvaro_<version>_<arch>.build) land in <folder>, which is emptied first.
# Usage: scripts/deb.sh <folder> [dpkg-buildpackage option...]
set -eu
[ $# -ge 1 ] || { echo "usage: $0 <folder> [dpkg-buildpackage option...]" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
version=$(cd "$top" && dpkg-parsechangelog -S Version)
upstream=${version%-*}
epoch=$(cd "$top" && dpkg-parsechangelog -S Timestamp)
arch=$(dpkg --print-architecture)
src=$out/tilvaro-$upstream
rm -rf "$out"
mkdir -p "$src"
out=$(cd "$out" && pwd)
# A file deleted but not yet committed is still listed: only those that exist go.
(cd "$top" && git ls-files -z --cached) \
    | (cd "$top" && xargs -0 sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh) \
    | (cd "$top" && tar --null --no-recursion -T - -cf -) | tar -xf - -C "$src"
(cd "$out" && tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
    --exclude="tilvaro-$upstream/debian" -cf - "tilvaro-$upstream") | xz -6 -T1 >"$out/tilvaro_$upstream.orig.tar.xz"
log=$out/tilvaro_${version}_$arch.build
echo "deb: building in $src; the log is $log"
if (cd "$src" && dpkg-buildpackage -us -uc --jobs-try="${JOBS:-auto}" "$@") >"$log" 2>&1; then
    echo "deb: built:"
    (cd "$out" && ls -1 ./*.deb ./*.dsc ./*.tar.* ./*.changes 2>/dev/null | sed 's|^\./|  |')
else
    tail -n 40 "$log" >&2
    echo "deb: dpkg-buildpackage failed; its whole output: $log" >&2
    exit 1
fi
