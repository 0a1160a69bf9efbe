#!/bin/sh
# Runs the README's test command, ./check, on another Debian release as on a
# fresh machine: a minimal root made by debootstrap, with git alone added, gets
# a clean clone of this tree's last commit and runs ./check there as root, in
# the locale that every Debian has, C.UTF-8, as an installed system sets one. The
# root is entered in mount, process, UTS and IPC namespaces of its own, by
# pivot_root (or by chroot with --chroot, where the kernel refuses a user
# namespace to the tests, as in a container); the network is this machine's.
# The packages come from the mirror this machine's own apt uses. Nothing is
# kept: the root is made anew each time and removed at the end.
# Everything it writes outside the root goes into a folder of its own, made by
# mktemp -d, so that no name another user can guess or plant is ever written.
# Usage: scripts/distro-check.sh [--chroot] DIST   (trixie, sid, bookworm, ...)
#   DISTRO_ROOT=DIR makes the root in DIR and keeps it; a root left there
#   before is used again as it is, with a new clone (no longer a fresh machine);
#   DIR must be root's and writable by no other, or it is refused;
#   DISTRO_MIRROR=URL takes that mirror in place of apt's; JOBS=N is passed on
#   to the build and the tests.
set -eu
cd "$(dirname "$0")/.."

enter=pivot_root
if [ "${1-}" = --chroot ]; then
    enter=chroot
    shift
fi
[ $# -eq 1 ] || { echo "usage: $0 [--chroot] DIST" >&2; exit 2; }
dist=$1
[ "$(id -u)" -eq 0 ] || { echo "distro-check: debootstrap and the namespaces need root" >&2; exit 1; }
for tool in debootstrap unshare git; do
    command -v "$tool" >/dev/null 2>&1 || { echo "distro-check: $tool is not installed" >&2; exit 1; }
done

# The first archive of binary packages, not the security one, of apt's sources.
mirror=${DISTRO_MIRROR:-$(sh scripts/apt-mirror.sh | head -n 1)}
[ -n "$mirror" ] || { echo "distro-check: no Debian mirror in apt's sources; set DISTRO_MIRROR" >&2; exit 1; }

# This run's own folder: the debootstrap log, and the root unless one is given.
work=$(mktemp -d "${TMPDIR:-/var/tmp}/tilvaro-$dist-XXXXXX")
log=$work/debootstrap.log
keep_log=false
reuse=false
if [ -n "${DISTRO_ROOT:-}" ]; then
    [ -e "$DISTRO_ROOT" ] || mkdir -p "$DISTRO_ROOT"
    root=$(cd "$DISTRO_ROOT" && pwd -P)
    # Root writes into it and runs the suite in it: another user's folder, or one
    # that others may change, would let them choose what root writes through.
    owner=$(stat -c %u "$root")
    mode=$(stat -c %a "$root")
    if [ "$owner" -ne 0 ] || [ $((0$mode & 022)) -ne 0 ]; then
        echo "distro-check: $root is not root's alone (owner $owner, mode $mode); give another DISTRO_ROOT" >&2
        rm -rf "$work"
        exit 1
    fi
    [ ! -e "$root/etc/debian_version" ] || reuse=true
    keep=true
else
    root=$work/root
    mkdir "$root"
    keep=false
    # The root's / as a system's: every user may pass it.
    chmod 755 "$root"
fi
# The root's own mounts live and die with its namespaces, so removing it touches
# nothing of this machine's.
cleanup() {
    $keep || rm -rf --one-file-system "$root"
    $keep_log || rm -f "$log"
    rmdir "$work" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

started=$(date +%s)
if $reuse; then
    echo "distro-check: using the $dist root left in $root"
    rm -rf "$root/root/tilvaro"
else
    echo "distro-check: making a minimal $dist root in $root (debootstrap's output: $log)"
    # debootstrap mounts /proc and /sys in the root while it installs: in a mount
    # namespace of its own, a failure leaves no mount behind.
    include=git
    case $mirror in https:*) include=$include,ca-certificates ;; esac
    if ! unshare --mount --propagation private -- \
            debootstrap --variant=minbase --include="$include" "$dist" "$root" "$mirror" >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        echo "distro-check: debootstrap failed; its whole output: $log" >&2
        keep_log=true
        exit 1
    fi
    made=$(date +%s)
    echo "distro-check: root made in $((made - started)) s"
fi
made=$(date +%s)

cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# How this machine's apt reaches that mirror goes along: its proxies, and whether
# a Release file past its date is taken (as from a mirror that holds a snapshot).
apt-config dump 2>/dev/null |
    grep -E '^Acquire::(Check-Valid-Until|Check-Date|(http|https|ftp)::Proxy(::[^ ]*)?) ' \
    >"$root/etc/apt/apt.conf.d/00distro-check-acquire" || true
echo "tilvaro-$dist" >"$root/etc/hostname"
# The last commit, as a fresh clone of it would have it: nothing of this tree's
# build or of its uncommitted changes.
commit=$(git rev-parse HEAD)
git clone --quiet --no-hardlinks --no-checkout "$(git rev-parse --show-toplevel)" "$root/root/tilvaro"
git -C "$root/root/tilvaro" checkout --quiet --detach "$commit"
echo "distro-check: running ./check on $dist ($enter) at $(git log -1 --format='%h %s' | cut -c1-60)"

# In the namespaces: the root bound on itself (pivot_root wants a mount point),
# the kernel's file systems, a private /tmp, /run and /dev/shm, then the switch.
# The shell stays as the namespace's first process, reaping orphans, while
# ./check runs under it.
set +e
unshare --mount --pid --uts --ipc --fork --kill-child --propagation private -- sh -eu -c '
    root=$1 enter=$2 dist=$3 reuse=$4
    hostname "tilvaro-$dist"
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
    mount -t tmpfs -o mode=755,nosuid,nodev run "$root/run"
    # On a fresh root, first what the set-up would install, for the suite to
    # compare with the README.
    run="cd /root/tilvaro && ./check"
    [ "$reuse" = true ] || run="cd /root/tilvaro && sh scripts/setup-figures.sh >/root/setup-figures.txt && TILVARO_SETUP_FIGURES=/root/setup-figures.txt ./check"
    set -- env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 TILVARO_ALLOW_ROOT=1 ${JOBS:+JOBS="$JOBS"} \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin sh -c "$run"
    if [ "$enter" = pivot_root ]; then
        cd "$root"
        mkdir -p .old-root
        pivot_root . .old-root
        cd /
        umount -l /.old-root
        rmdir /.old-root
        chroot / "$@"
    else
        chroot "$root" "$@"
    fi
' sh "$root" "$enter" "$dist" "$reuse" </dev/null
status=$?
set -e
echo "distro-check: ./check on $dist ($enter) ended with status $status after $(($(date +%s) - made)) s" \
     "($(($(date +%s) - started)) s in all)"
exit "$status"
