#!/bin/sh
# Checks that scripts/distro-check.sh, which runs as root, writes nothing through
# a name another user could plant: against stand-ins for debootstrap, unshare and
# mktemp, it is run with a link planted beside its own folder under the name its
# log once had, and with a DISTRO_ROOT that another user made or that others may
# write, holding a link at etc/hostname. Root's files must stay as they were.
# Usage: check_distro.sh <scripts/distro-check.sh>
set -eu
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-distro-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Stand-ins, first in the command path: id says root; unshare runs debootstrap
# and nothing else; debootstrap makes the few files of a root; mktemp, playing
# another user who watches the shared temporary folder, plants a link to root's
# file beside each folder made, under the names made from it.
bin=$tmp/bin
mkdir "$bin"
cat >"$bin/id" <<'STAND'
#!/bin/sh
echo 0
STAND
cat >"$bin/unshare" <<'STAND'
#!/bin/sh
while [ $# -gt 0 ] && [ "$1" != -- ]; do shift; done
shift
[ "${1-}" = debootstrap ] && exec "$@"
exit 0
STAND
cat >"$bin/debootstrap" <<'STAND'
#!/bin/sh
for root; do :; done
shift $(($# - 2))
root=$1
mkdir -p "$root/etc/apt/apt.conf.d" "$root/root"
echo 13 >"$root/etc/debian_version"
echo "debootstrap's output"
STAND
cat >"$bin/mktemp" <<STAND
#!/bin/sh
made=\$($(command -v mktemp) "\$@") || exit 1
[ -z "\${PLANT:-}" ] || ln -s "\$PLANT" "\$made.debootstrap.log"
echo "\$made"
STAND
chmod +x "$bin"/*
export PATH="$bin:$PATH" DISTRO_MIRROR=http://deb.example.org/debian TMPDIR=$tmp/shared
mkdir "$tmp/shared"

# A file of root's that no run may change.
victim=$tmp/victim
echo "root's own file" >"$victim"
unchanged() {
    [ "$(cat "$victim")" = "root's own file" ] || fail "$1: root's file was written: $(head -c 200 "$victim")"
}

# 1. A link planted beside the run's own folder: the log is never written through it.
if ! PLANT=$victim sh "$script" sid >"$tmp/out" 2>&1; then
    fail "with a planted log link the run failed: $(tail -n 5 "$tmp/out")"
fi
unchanged "a link at the old log name"
left=$(find "$tmp/shared" -mindepth 1 ! -type l | head -n 1)
[ -z "$left" ] || fail "the run left $left behind"

# 2. A DISTRO_ROOT another user made (as root alone can fake it here), and one
# that others may write, each with a link at etc/hostname: refused before any write.
for case in theirs open; do
    given=$tmp/given-$case
    mkdir -p "$given/etc"
    echo 13 >"$given/etc/debian_version"
    ln -s "$victim" "$given/etc/hostname"
    if [ "$case" = theirs ]; then
        if [ "$(/usr/bin/id -u)" != 0 ]; then
            echo "skip: another user's folder can only be made as root"
            continue
        fi
        chown 65534:65534 "$given"
    else
        chmod 777 "$given"
    fi
    if DISTRO_ROOT=$given sh "$script" sid >"$tmp/out" 2>&1; then
        fail "$case: a DISTRO_ROOT that is not root's alone was used"
    fi
    grep -q "is not root's alone" "$tmp/out" || fail "$case: no message: $(tail -n 3 "$tmp/out")"
    unchanged "$case DISTRO_ROOT"
done

[ "$failures" -eq 0 ] || exit 1
echo "distro-check.sh: all cases passed"
