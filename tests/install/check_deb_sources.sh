#!/bin/sh
# Checks what scripts/deb.sh packs: the files git tracks, as they are in the work
# tree (a change not yet committed included), and nothing git does not track (an
# untracked build folder, a scratch file), in a small repository of its own with
# a stand-in dpkg-buildpackage that lists the tree it is given; its upstream
# tarball holds the same files but debian/. Then the upstream tarball of a
# release: scripts/orig.sh makes it from the tag (from HEAD's tree before the tag
# exists), and uscan, through debian/watch pointed at that repository, finds the
# tag and makes the same tarball.
# Usage: check_deb_sources.sh <source folder>
set -eu
sources=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-deb-sources.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

repo=$tmp/repo
mkdir -p "$repo/scripts" "$repo/debian" "$repo/src" "$tmp/bin"
mkdir -p "$repo/debian/source"
cp "$sources/scripts/deb.sh" "$sources/scripts/orig.sh" "$repo/scripts/"
cp "$sources/debian/changelog" "$repo/debian/"
cp "$sources/debian/source/format" "$repo/debian/source/"
cp "$sources/.gitattributes" "$repo/"
echo committed >"$repo/src/kept.cpp"
echo committed >"$repo/src/changed.cpp"
echo committed >"$repo/src/deleted.cpp"
git -C "$repo" init -q
git -C "$repo" add .
git -C "$repo" -c user.name=t -c user.email=t@localhost commit -qm start
# Work not committed: a change, a deletion and a new file added; and what git
# does not track: a build folder (BUILD=b2) and a scratch file.
echo changed >"$repo/src/changed.cpp"
rm "$repo/src/deleted.cpp"
echo added >"$repo/src/added.cpp"
git -C "$repo" add src/added.cpp
mkdir -p "$repo/b2/src"
echo object >"$repo/b2/src/kept.o"
echo scratch >"$repo/notes.txt"

cat >"$tmp/bin/dpkg-buildpackage" <<'STANDIN'
#!/bin/sh
find . -type f | sed 's|^\./||' | sort >"$PACKED"
cp src/changed.cpp "$PACKED.changed"
STANDIN
chmod +x "$tmp/bin/dpkg-buildpackage"
export PACKED=$tmp/packed
PATH=$tmp/bin:$PATH sh "$repo/scripts/deb.sh" "$repo/b2/deb" >"$tmp/out" 2>&1 || {
    cat "$tmp/out" >&2
    echo "FAIL: scripts/deb.sh failed" >&2
    exit 1
}
expected=$(printf '%s\n' .gitattributes debian/changelog debian/source/format scripts/deb.sh scripts/orig.sh \
                         src/added.cpp src/changed.cpp src/kept.cpp)
if [ "$(cat "$PACKED")" != "$expected" ] || [ "$(cat "$PACKED.changed")" != changed ]; then
    echo "FAIL: scripts/deb.sh packed:" >&2
    cat "$PACKED" >&2
    echo "with src/changed.cpp: $(cat "$PACKED.changed"); expected the tracked files alone, as in the work tree:" >&2
    echo "$expected" >&2
    exit 1
fi
upstream=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version | sed 's/-[^-]*$//')
# The files of a tarball, without its top folder tilvaro-<upstream version>/.
files() {
    tar -tJf "$1" | grep -v '/$' | sed "s|^tilvaro-$upstream/||" | sort
}
no_debian=$(printf '%s\n' "$expected" | grep -v '^debian/')
orig=$repo/b2/deb/tilvaro_$upstream.orig.tar.xz
if [ "$(files "$orig")" != "$no_debian" ]; then
    echo "FAIL: scripts/deb.sh's upstream tarball holds:" >&2
    files "$orig" >&2
    echo "expected the packed files but debian/:" >&2
    echo "$no_debian" >&2
    exit 1
fi

# Before the release's tag: HEAD's tree, and a word that says so.
sh "$repo/scripts/orig.sh" "$tmp/orig-head" >"$tmp/out" 2>&1 || { cat "$tmp/out" >&2; echo "FAIL: scripts/orig.sh failed" >&2; exit 1; }
grep -q "no tag v$upstream" "$tmp/out" || { cat "$tmp/out" >&2; echo "FAIL: scripts/orig.sh did not say it took HEAD" >&2; exit 1; }
committed=$(printf '%s\n' .gitattributes scripts/deb.sh scripts/orig.sh src/changed.cpp src/deleted.cpp src/kept.cpp)
if [ "$(files "$tmp/orig-head/tilvaro_$upstream.orig.tar.xz")" != "$committed" ]; then
    echo "FAIL: scripts/orig.sh without a tag packed:" >&2
    files "$tmp/orig-head/tilvaro_$upstream.orig.tar.xz" >&2
    echo "expected HEAD's files but debian/:" >&2
    echo "$committed" >&2
    exit 1
fi
# The tag, then a later commit: the tarball is the tag's, by orig.sh and by uscan.
git -C "$repo" tag "v$upstream"
git -C "$repo" -c user.name=t -c user.email=t@localhost commit -qm later
sed "s|^https://[^ ]*|file://$repo|" "$sources/debian/watch" >"$repo/debian/watch"
sh "$repo/scripts/orig.sh" "$tmp/orig-tag" >"$tmp/out" 2>&1 || { cat "$tmp/out" >&2; echo "FAIL: scripts/orig.sh failed" >&2; exit 1; }
mkdir "$tmp/uscan"
(cd "$repo" && uscan --destdir "$tmp/uscan" --download-current-version) >"$tmp/out" 2>&1 \
    || { cat "$tmp/out" >&2; echo "FAIL: uscan found no release through debian/watch" >&2; exit 1; }
for made in "$tmp/orig-tag" "$tmp/uscan"; do
    if [ "$(files "$made/tilvaro_$upstream.orig.tar.xz")" != "$committed" ]; then
        echo "FAIL: the tarball of tag v$upstream in $made holds:" >&2
        files "$made/tilvaro_$upstream.orig.tar.xz" >&2
        echo "expected the tag's files but debian/:" >&2
        echo "$committed" >&2
        exit 1
    fi
done
echo "deb sources: all checks passed"
