#!/bin/sh
# Checks what scripts/deb.sh packs: the files git tracks, as they are in the work
# tree (a change not yet committed included), and nothing git does not track (an
# untracked build folder, a scratch file), in a small repository of its own with
# a stand-in dpkg-buildpackage that lists the tree it is given.
# Usage: check_deb_sources.sh <source folder>
set -eu
sources=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-deb-sources.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

repo=$tmp/repo
mkdir -p "$repo/scripts" "$repo/debian" "$repo/src" "$tmp/bin"
cp "$sources/scripts/deb.sh" "$repo/scripts/"
cp "$sources/debian/changelog" "$repo/debian/"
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
expected=$(printf '%s\n' debian/changelog scripts/deb.sh src/added.cpp src/changed.cpp src/kept.cpp)
if [ "$(cat "$PACKED")" != "$expected" ] || [ "$(cat "$PACKED.changed")" != changed ]; then
    echo "FAIL: scripts/deb.sh packed:" >&2
    cat "$PACKED" >&2
    echo "with src/changed.cpp: $(cat "$PACKED.changed"); expected the tracked files alone, as in the work tree:" >&2
    echo "$expected" >&2
    exit 1
fi
echo "deb sources: all checks passed"
