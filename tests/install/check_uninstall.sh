#!/bin/sh
# make install, then make uninstall, through the scripts they run: every file
# the install wrote goes, and so does every folder it made that is left empty
# (~/.local/bin among them, which would keep it on PATH); a folder that was
# there before stays, and so does a made folder that holds a file of the user's.
# Usage: check_uninstall.sh <source folder> <build folder>
set -eu
scripts=$1/scripts
build=$(cd "$2" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-uninstall.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
tree() {
    (cd "$tmp/home" && find . | LC_ALL=C sort)
}

# Without a file of the user's in the folders the install made, and with one.
for user_file in "" .local/share/applications/theirs.desktop; do
    rm -rf "$tmp/home" "$tmp/lists"
    mkdir -p "$tmp/home/.local/share/fonts" "$tmp/lists"
    echo "the user's" >"$tmp/home/.local/share/fonts/theirs.otf"
    before=$(tree)
    # The build's own manifest is the test's to overwrite; the lists of a real
    # install are not, so they go elsewhere.
    sh "$scripts/install.sh" "$build" "$tmp/home/.local" "$tmp/lists" >"$tmp/log" 2>&1 \
        || { fail "install: $(cat "$tmp/log")"; continue; }
    [ -x "$tmp/home/.local/bin/tilvaro" ] || fail "install put no bin/tilvaro"
    expected=$before
    if [ -n "$user_file" ]; then
        echo "[Desktop Entry]" >"$tmp/home/$user_file"
        expected=$(printf '%s\n' "$before" ./.local/share/applications "./$user_file" | LC_ALL=C sort)
    fi
    sh "$scripts/uninstall.sh" "$tmp/lists/installed-files.txt" "$tmp/lists/installed-folders.txt" >"$tmp/log" 2>&1 \
        || fail "uninstall: $(cat "$tmp/log")"
    [ "$(tree)" = "$expected" ] || fail "after uninstalling${user_file:+ with $user_file}, left:
$(tree)
instead of:
$expected"
done

[ "$failures" -eq 0 ] || exit 1
echo "uninstall: all checks passed"
