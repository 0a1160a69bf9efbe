#!/bin/sh
# Installs, with apt-get, the Debian packages of the named sets that are not
# installed yet; silent when all are there. Runs apt-get directly as root,
# through sudo otherwise, and without either says which command to run as root.
# apt-get's output goes to a log: a terminal sees one progress line, then one
# line of summary; a failure shows apt-get's errors in full.
# Usage: scripts/deps.sh [--missing] SET...
#   SET: run, deb, test, bench, fuzz, tidy, icons (below);
#   --missing prints the packages of the sets that are not installed, and stops.
set -eu

# ---- The package sets: put a new package in the one set that needs it. -----
# Building the game and running it: ./play, make game, play, install.
RUN="make g++ cmake qt6-base-dev libjpeg-dev
     qt6-wayland
     fonts-ipafont-gothic fonts-rocknroll fonts-mplus"
# Packing the Debian package: make deb (dpkg-shlibdeps, and file for CPack).
DEB="dpkg-dev file"
# The test tools, with RUN and DEB: ./check, make build, test, asan, screenshots.
# A package that only the tests use goes here.
TEST="python3
      desktop-file-utils appstream lintian
      xvfb openbox xdotool libxtst6 x11-utils x11-apps faketime strace
      dbus-daemon dbus-bin at-spi2-core python3-pyatspi orca
      xfwm4 weston libjpeg-turbo-progs"
# One tool each, with the sets of the build they work on.
BENCH="sgt-puzzles"            # make bench: the game it is measured against
FUZZ="clang libclang-rt-dev"   # make fuzz
TIDY="clang-tidy"              # make tidy
ICONS="librsvg2-bin"           # make icons
# -----------------------------------------------------------------------------

only_missing=false
if [ "${1-}" = --missing ]; then
    only_missing=true
    shift
fi
wanted=""
for set in "$@"; do
    case $set in
        run) wanted="$wanted $RUN" ;;
        deb) wanted="$wanted $DEB" ;;
        test) wanted="$wanted $TEST" ;;
        bench) wanted="$wanted $BENCH" ;;
        fuzz) wanted="$wanted $FUZZ" ;;
        tidy) wanted="$wanted $TIDY" ;;
        icons) wanted="$wanted $ICONS" ;;
        *) echo "deps: no package set '$set'; the sets: run deb test bench fuzz tidy icons" >&2; exit 2 ;;
    esac
done
wanted=$(echo $wanted)
[ -n "$wanted" ] || { echo "usage: $0 [--missing] SET..." >&2; exit 2; }

# Only the installed state counts: a package on hold ("hi") is as installed as
# any. One query for all; a package dpkg has never heard of prints nothing.
# dpkg-query reads the status under $DPKG_ADMINDIR when that is set.
installed=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' $wanted 2>/dev/null \
            | awk '$1 == "installed" { print $2 }' || true)
missing=""
for p in $wanted; do
    case " $(echo $installed) $missing " in
        *" $p "*) ;;
        *) missing="$missing $p" ;;
    esac
done
missing=${missing# }
if $only_missing; then
    [ -z "$missing" ] || echo "$missing"
    exit 0
fi
[ -z "$missing" ] && exit 0

install_command="apt-get update && apt-get install -y --no-install-recommends $missing"
if ! command -v apt-get >/dev/null 2>&1; then
    echo "deps: no apt-get here; install these packages, or what your system calls them: $missing" >&2
    exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
    sudo="sudo"
else
    echo "deps: missing packages: $missing" >&2
    echo "deps: install them as root, then run the same command again:" >&2
    if command -v sudo >/dev/null 2>&1; then
        echo "  sudo sh -c '$install_command'" >&2
        echo "or, without sudo rights:" >&2
    fi
    echo "  su -c '$install_command'" >&2
    exit 1
fi

log=$(mktemp "${TMPDIR:-/tmp}/tilvaro-deps-XXXXXX")
echo "deps: installing $missing, and what they need; apt-get's output goes to $log"
errors=$log.errors
: >"$errors"
on_terminal=false
[ -t 1 ] && on_terminal=true

# Reads apt-get's status lines and its errors, which come mixed: draws the progress
# as one line that a terminal redraws in place, and keeps the errors.
show_progress() {
    shown=""
    hashes=############################## dots=..............................
    while IFS= read -r line; do
        case $line in
            dlstatus:*) now="downloading" ;;
            pmstatus:*) now="installing" ;;
            *) printf '%s\n' "$line" >>"$errors"; continue ;;
        esac
        $on_terminal || continue
        # dlstatus:<file>:<percent>:<text>, pmstatus:<package>:<percent>:<text>
        rest=${line#*:}
        rest=${rest#*:}
        percent=${rest%%[.:]*}
        case $percent in
            '' | *[!0-9]*) rest=${rest#*:}; percent=${rest%%[.:]*} ;;  # <package>:<arch>
        esac
        case $percent in
            '' | *[!0-9]*) continue ;;
        esac
        if [ "$now $percent" != "$shown" ]; then
            filled=$((percent * 30 / 100))
            printf '\rdeps: %-11s [%3d%%] [%.*s%.*s]' "$now" "$percent" \
                "$filled" "$hashes" $((30 - filled)) "$dots"
            shown="$now $percent"
        fi
    done
}

# apt-get with its output in the log, and its status lines and errors through
# show_progress. The status goes to a descriptor of its own, 3, that apt-get
# closes for dpkg (sudo passes no descriptor past 2, so 3 is made on its side);
# sudo resets the environment, so the settings go through env. Another package
# manager at work (an automatic update) is waited for, not failed on. Returns
# apt-get's status.
run_apt() {
    # shellcheck disable=SC2086
    { $sudo sh -c 'exec "$@" 3>&2' sh env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get \
          -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=300 -o APT::Status-Fd=3 "$@" 2>&1 >>"$log" \
          && echo 0 >"$log.rc" || echo $? >"$log.rc"; } | show_progress
    return "$(cat "$log.rc")"
}

started=$(date +%s)
$on_terminal && printf 'deps: updating the package lists'
# shellcheck disable=SC2086
if run_apt update && run_apt install -y --no-install-recommends $missing; then
    $on_terminal && printf '\r%60s\r' ''
    cat "$errors" >>"$log"
    rm -f "$errors" "$log.rc"
    # apt-get's own summary: what it installed, the download and the disk space.
    count=$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' "$log" | tail -n 1)
    download=$(sed -n 's/^Need to get \([0-9.,]* [kMG]*B\).* of archives\.$/\1/p' "$log" | tail -n 1)
    disk=$(sed -n 's/^After this operation, \(.*\) of additional disk space will be used\.$/\1/p' "$log" | tail -n 1)
    [ "${count:-}" = 1 ] && packages=package || packages=packages
    echo "deps: installed ${count:-the} $packages (${download:-nothing} downloaded, ${disk:-no more} on disk) in $(($(date +%s) - started)) s"
else
    $on_terminal && echo
    echo "deps: apt-get failed:" >&2
    grep -v '^debconf: delaying package configuration' "$errors" >&2 || true
    cat "$errors" >>"$log"
    rm -f "$errors" "$log.rc"
    echo "deps: apt-get's whole output: $log" >&2
    exit 1
fi
