#!/bin/sh
# Makes the upstream tarball of the version in debian/changelog,
# <folder>/tilvaro_<upstream version>.orig.tar.xz (the folder above the sources
# by default), by git archive from the release's tag, v<upstream version>, as
# uscan makes it through debian/watch: every file of the tag under
# tilvaro-<upstream version>/ but debian/ (left out by .gitattributes), with the
# tag's commit time. Where that tag does not exist yet (before the release), the
# tarball is made from HEAD's tree instead, and the script says so. Work not
# committed never goes in; `make deb` packs that.
# Usage: scripts/orig.sh [folder]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/..}
version=$(cd "$top" && dpkg-parsechangelog -S Version)
upstream=${version%-*}
tarball=$out/tilvaro_$upstream.orig.tar.xz
if git -C "$top" rev-parse -q --verify "refs/tags/v$upstream^{commit}" >/dev/null; then
    ref=v$upstream
else
    ref=HEAD
    echo "orig: no tag v$upstream: the tarball is made from HEAD's tree ($(git -C "$top" rev-parse --short HEAD))" >&2
fi
mkdir -p "$out"
git -C "$top" archive --format=tar --prefix="tilvaro-$upstream/" "$ref" | xz -6 -T1 >"$tarball.new"
mv "$tarball.new" "$tarball"
echo "orig: $tarball from $ref"
