#!/bin/sh
# Builds the source package of this tree (scripts/deb.sh -S) with sbuild in clean
# chroots of each Debian release named, as Debian's build daemons do: a chroot
# that holds build-essential and the Build-Depends alone, so that a tool that a
# test of the build needs and the Build-Depends lack fails the build. On each
# result, that release's own lintian (run by sbuild in the chroot, --pedantic -I
# -E): every tag it finds must be one that tests/install/lintian_left.txt leaves
# aside for that release, with its reason. Then on bookworm piuparts (install,
# remove, purge), and on every release the autopkgtests, in a schroot session of
# that release's chroot. Last, with bookworm, a cross-build of the package for
# each architecture in SBUILD_CROSS (arm64; empty for none).
# The chroots come from the mirror this machine's apt uses, made by mmdebstrap
# into tarballs under /var/cache/tilvaro-sbuild (TILVARO_SBUILD_CACHE), kept
# there for a day and made again when older; sbuild unpacks a fresh copy for
# each build (its unshare mode), and the schroot sessions write on an overlay.
# Root only: sbuild's unshare mode maps root's subordinate ids (a range is added
# to /etc/subuid and /etc/subgid when root has none), the schroot configuration
# goes into /etc/schroot/chroot.d, and piuparts needs root.
# Usage: scripts/sbuild-check.sh <folder> [DIST...]   (default: bookworm trixie unstable)
#   The source package, then each release's packages and logs in <folder>/<DIST>.
#   JOBS=N is passed on to the builds; DISTRO_MIRROR=URL takes that mirror in
#   place of apt's.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 <folder> [DIST...]" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
[ $# -gt 0 ] || set -- bookworm trixie unstable
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "sbuild-check: sbuild's unshare mode, schroot and piuparts are run as root here" >&2; exit 1; }
for tool in sbuild mmdebstrap piuparts autopkgtest schroot newuidmap zstd; do
    command -v "$tool" >/dev/null 2>&1 || { echo "sbuild-check: $tool is not installed (scripts/deps.sh sbuild)" >&2; exit 1; }
done
cache=${TILVARO_SBUILD_CACHE:-/var/cache/tilvaro-sbuild}
mirror=${DISTRO_MIRROR:-$(sh "$top/scripts/apt-mirror.sh" | head -n 1)}
[ -n "$mirror" ] || { echo "sbuild-check: no Debian mirror in apt's sources; set DISTRO_MIRROR" >&2; exit 1; }
left=$top/tests/install/lintian_left.txt
started=$(date +%s)

for ids in /etc/subuid /etc/subgid; do
    grep -qs '^root:' "$ids" || echo 'root:1000000:65536' >>"$ids"
done

# How this machine's apt reaches the mirror goes into each chroot: whether a
# Release file past its date is taken (as from a mirror that holds a snapshot).
mkdir -p "$cache"
apt-config dump 2>/dev/null | grep -E '^Acquire::Check-(Valid-Until|Date) ' >"$cache/acquire.conf" || true

# A tarball made anew when it is missing or a day old: <file> <variant> <dist>.
tarball() {
    file=$cache/$1
    if [ -s "$file" ] && [ -z "$(find "$file" -mmin +1440)" ]; then
        return
    fi
    echo "sbuild-check: making $file ($2 $3 from $mirror)"
    rm -f "$cache/new.$1"
    if ! mmdebstrap --quiet --variant="$2" --aptopt="$cache/acquire.conf" "$3" "$cache/new.$1" "$mirror" \
            >"$file.log" 2>&1; then
        tail -n 20 "$file.log" >&2
        echo "sbuild-check: mmdebstrap failed; its whole output: $file.log" >&2
        exit 1
    fi
    mv "$cache/new.$1" "$file"
}

# The source package once, for every release: the tree as scripts/deb.sh packs it.
src=$out/source
sh "$top/scripts/deb.sh" "$src" -S -d >/dev/null
dsc=$(ls "$src"/*.dsc)
distribution=$(cd "$top" && dpkg-parsechangelog -S Distribution)
status=0
for dist in "$@"; do
    dist_started=$(date +%s)
    tarball "$dist.tar.zst" buildd "$dist"
    result=$out/$dist
    rm -rf "$result"
    mkdir -p "$result"
    echo "sbuild-check: $dist: building $(basename "$dsc")"
    # The .changes names the changelog's distribution, whichever release builds
    # it: these are builds of the one upload, on each release.
    if ! (cd "$result" && sbuild --chroot-mode=unshare --chroot="$cache/$dist.tar.zst" \
            --dist="$distribution" --nolog --jobs="${JOBS:-$(nproc)}" \
            --run-lintian --lintian-opts='--pedantic --display-info --display-experimental' \
            --no-run-piuparts --no-run-autopkgtest "$dsc") >"$result/sbuild.log" 2>&1; then
        tail -n 40 "$result/sbuild.log" >&2
        echo "sbuild-check: $dist: sbuild failed; its whole output: $result/sbuild.log" >&2
        status=1
        continue
    fi
    grep -q '^100% tests passed' "$result/sbuild.log" || {
        echo "sbuild-check: $dist: the build ran no tests, or not all passed: $result/sbuild.log" >&2
        status=1
    }

    # lintian's tags, "<kind>: <package>[ <type>]: <tag> ...", each against the
    # list of those left aside for this release.
    sed -n '/^Running lintian\.\.\.$/,/^[IE]: Lintian run /p' "$result/sbuild.log" >"$result/lintian.log"
    grep -E '^[EWIPX]: [^ ]+( [a-z]+)?: ' "$result/lintian.log" >"$result/lintian.tags" || true
    tail -n 1 "$result/lintian.log" | grep -qxF 'I: Lintian run was successful.' || {
        echo "sbuild-check: $dist: lintian did not run through: $result/sbuild.log" >&2
        status=1
    }
    allowed=$(awk -v dist="$dist" '!/^#/ && NF >= 2 && ("," $1 ",") ~ ("," dist ",|,all,") { print $2 }' "$left")
    while read -r line; do
        tag=$(printf '%s\n' "$line" | sed -E 's/^[EWIPX]: [^ ]+( [a-z]+)?: ([^ ]+).*/\2/')
        if ! printf '%s\n' "$allowed" | grep -qxF "$tag"; then
            echo "sbuild-check: $dist: lintian, a tag that lintian_left.txt does not leave aside: $line" >&2
            status=1
        fi
    done <"$result/lintian.tags"

    deb=$(ls "$result"/tilvaro_*.deb)
    if [ "$dist" = bookworm ]; then
        tarball bookworm-minbase.tar.gz minbase bookworm
        echo "sbuild-check: $dist: piuparts"
        if ! piuparts --basetgz="$cache/bookworm-minbase.tar.gz" --distribution=bookworm \
                --mirror="$mirror main" "$deb" >"$result/piuparts.log" 2>&1; then
            tail -n 30 "$result/piuparts.log" >&2
            echo "sbuild-check: $dist: piuparts failed; its whole output: $result/piuparts.log" >&2
            status=1
        fi
    fi

    # The autopkgtests in a session of a directory chroot unpacked from the
    # release's tarball (again when the tarball is newer), on an overlay that the
    # session's end throws away. (autopkgtest's unshare backend would take the
    # tarball as it is, but Debian 12's unshare --map-auto maps the first range
    # in /etc/subuid, whoever's it is, and newuidmap refuses it to root.)
    root=$cache/$dist-root
    if [ ! -e "$root/etc/debian_version" ] || [ "$cache/$dist.tar.zst" -nt "$root/etc/debian_version" ]; then
        rm -rf --one-file-system "$root"
        mkdir -p "$root"
        tar --zstd -xf "$cache/$dist.tar.zst" -C "$root"
        touch "$root/etc/debian_version"
    fi
    cat >"/etc/schroot/chroot.d/tilvaro-$dist" <<EOF
[tilvaro-$dist]
description=Debian $dist for the tilvaro package's autopkgtests (scripts/sbuild-check.sh)
type=directory
directory=$root
union-type=overlay
profile=sbuild
users=root
root-users=root
EOF
    echo "sbuild-check: $dist: autopkgtest"
    if ! (cd / && autopkgtest --apt-upgrade "$deb" "$dsc" -- schroot "tilvaro-$dist") >"$result/autopkgtest.log" 2>&1; then
        tail -n 30 "$result/autopkgtest.log" >&2
        echo "sbuild-check: $dist: autopkgtest failed; its whole output: $result/autopkgtest.log" >&2
        status=1
    fi
    echo "sbuild-check: $dist: done in $(($(date +%s) - dist_started)) s"
done
# A cross-build on bookworm, as dpkg-buildpackage -a<arch> -Pcross,nocheck: the
# build runs no program that it makes for the host (bookworm's sbuild cannot
# resolve cross Build-Depends in the newer releases' chroots).
case " $* " in
    *" bookworm "*)
        for host in ${SBUILD_CROSS-arm64}; do
            result=$out/bookworm-$host
            rm -rf "$result"
            mkdir -p "$result"
            echo "sbuild-check: bookworm: cross-building for $host"
            if ! (cd "$result" && sbuild --chroot-mode=unshare --chroot="$cache/bookworm.tar.zst" \
                    --dist="$distribution" --host="$host" --profiles=cross,nocheck --nolog \
                    --jobs="${JOBS:-$(nproc)}" --no-run-lintian "$dsc") >"$result/sbuild.log" 2>&1 \
                    || [ ! -f "$result/tilvaro_$(basename "$dsc" .dsc | sed 's/^tilvaro_//')_$host.deb" ]; then
                tail -n 40 "$result/sbuild.log" >&2
                echo "sbuild-check: bookworm: the cross-build for $host failed; its whole output: $result/sbuild.log" >&2
                status=1
            fi
        done
        ;;
esac
echo "sbuild-check: $* in $(($(date +%s) - started)) s, status $status"
exit "$status"
