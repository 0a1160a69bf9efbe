#!/bin/sh
# Installs, with apt-get, the Debian packages of the named sets that are not
# installed yet; silent when all are there. Runs apt-get directly as root,
# through sudo otherwise, and without either says which command to run as root.
# The missing packages and how much they are come first, before sudo is asked
# for anything; on a terminal a question follows, without one (CI, an IDE) the
# install goes ahead. apt-get's output goes to a log: a terminal sees one
# progress line, then one line with what was installed and where the log is; a
# failure shows apt-get's errors in full. Every file written goes into one
# folder of its own, made by mktemp -d.
# Usage: scripts/deps.sh [--missing] SET...
#   SET: run, deb, test, autopkgtest, bench, fuzz, tidy, icons, distro, sbuild (below);
#   --missing prints the packages of the sets that are not installed, and stops.
set -eu

# ---- The package sets: put a new package in the one set that needs it. -----
# Building the game and running it: ./play, make game, play, install.
RUN="make g++ cmake qt6-base-dev libjpeg-dev libfontconfig-dev qt6-tools-dev qt6-l10n-tools
     qt6-wayland
     fonts-ipafont-gothic fonts-rocknroll fonts-mplus"
# Building the Debian packages: make deb (dpkg-buildpackage and debhelper).
DEB="dpkg-dev debhelper build-essential"
# The test tools, with RUN and DEB: ./check, make build, test, asan, screenshots.
# A package that only the tests use goes here.
TEST="python3
      desktop-file-utils appstream appstream-compose librsvg2-common lintian blhc devscripts
      xvfb openbox xdotool libxtst6 x11-utils x11-apps faketime strace
      dbus-daemon dbus-bin at-spi2-core python3-pyatspi orca
      xfwm4 weston libjpeg-turbo-progs locales espeak-ng"
# One tool each, with the sets of the build they work on.
BENCH="sgt-puzzles"            # make bench: the game it is measured against
FUZZ="clang libclang-rt-dev"   # make fuzz
TIDY="clang-tidy"              # make tidy
AUTOPKGTEST="autopkgtest"      # make autopkgtest, which installs the package
ICONS="librsvg2-bin"           # make icons
DISTRO="debootstrap"           # make distro-check, which makes a root of another release
# scripts/sbuild-check.sh: the package built in clean chroots of other releases,
# then piuparts and the autopkgtests there.
SBUILD="sbuild mmdebstrap uidmap zstd schroot piuparts autopkgtest"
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
        autopkgtest) wanted="$wanted $AUTOPKGTEST" ;;
        distro) wanted="$wanted $DISTRO" ;;
        sbuild) wanted="$wanted $SBUILD" ;;
        *) echo "deps: no package set '$set'; the sets: run deb test autopkgtest bench fuzz tidy icons distro sbuild" >&2; exit 2 ;;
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

if ! command -v apt-get >/dev/null 2>&1; then
    echo "deps: no apt-get here; install these packages, or what your system calls them: $missing" >&2
    exit 1
fi
# Every file of this run, in a folder that no one else may enter: no name that
# another user could guess and link first. The log stays after an install.
work=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-deps-XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/apt-get.log
errors=$work/errors

# The command for root when this script cannot run apt-get itself: this script
# again, run as root on the sets asked for. A path other than plain letters,
# digits and / . _ + - goes in double quotes for the shell that su starts, and
# its single quotes are closed and opened again around su -c's argument.
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
here=$(cd "$here" && pwd)/${0##*/}
case $here in
    *[!A-Za-z0-9/._+-]*) here=\"$(printf '%s' "$here" | sed -e 's/[\\"$`]/\\&/g' -e "s/'/'\\\\''/g")\" ;;
esac
root_command() {
    echo "  su -c 'sh $here $*'"
}
asked="$*"
# apt-get's own summary in its output $1: the number of new packages, the
# download and the disk space, as "<n> packages (<download> <verb>, <disk> on
# disk)" with <verb> $2; nothing when the output holds no summary.
summary_of() {
    count=$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' "$1" | tail -n 1)
    [ -n "$count" ] || return 0
    download=$(sed -n 's/^Need to get \([0-9.,]* [kMG]*B\).* of archives\.$/\1/p' "$1" | tail -n 1)
    disk=$(sed -n 's/^After this operation, \(.*\) of additional disk space will be used\.$/\1/p' "$1" | tail -n 1)
    [ "$count" = 1 ] && packages=package || packages=packages
    echo "$count $packages (${download:-nothing} $2, ${disk:-no more} on disk)"
}

# How much installing the missing packages takes, before anything is installed:
# apt-get's summary of the install with the package lists as they are, asked
# without root (no lock taken) and answered "no". Sets $size, empty when the
# lists hold no answer yet.
plan_line() {
    # shellcheck disable=SC2086
    LC_ALL=C apt-get --assume-no -o Debug::NoLocking=1 install --no-install-recommends $missing \
        >"$work/plan" 2>&1 </dev/null || true
    size=$(summary_of "$work/plan" "to download")
    rm -f "$work/plan"
    if [ -n "$size" ]; then
        echo "deps: that is $size, with what they need"
    else
        echo "deps: how much that is shows once the package lists are updated (apt-get update)"
    fi
}

# First what is missing and how much, which needs no root.
echo "deps: missing packages: $missing"
plan_line
unset sudo cannot
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif ! command -v sudo >/dev/null 2>&1; then
    cannot="sudo is not installed, so I cannot install packages myself"
elif sudo -n true 2>/dev/null; then
    sudo="sudo"
else
    # Asked without a password, sudo says whether it would take one: a user whom
    # it refuses anyway is asked for nothing.
    answer=$(LC_ALL=C sudo -n -v 2>&1) || true
    answer=${answer%.}
    case $answer in
        # sudo reads the password from the controlling terminal, which a
        # terminal on the standard input may not be (su -c starts a session
        # without one).
        *"password is required"*)
            { [ -t 0 ] && : </dev/tty; } 2>/dev/null \
                || cannot="sudo needs your password and there is no terminal to type it in (run me in a terminal to use sudo)" ;;
        *) cannot="sudo does not let you install packages${answer:+ (it says: $answer)}" ;;
    esac
fi
if [ -z "${cannot:-}" ] && [ -t 0 ]; then
    printf 'deps: install them now? [Y/n] '
    read -r answer || answer=n
    case $answer in
        '' | [Yy] | [Yy][Ee][Ss]) ;;
        *) echo "deps: nothing installed; install them as root, or answer y next time"; exit 1 ;;
    esac
fi
if [ -z "${cannot:-}" ] && [ -z "${sudo+set}" ]; then
    if sudo -v; then
        sudo="sudo"
    else
        cannot="sudo did not let you install packages (its answer is above)"
    fi
fi
if [ -n "${cannot:-}" ]; then
    {
        echo "deps: $cannot."
        echo "deps: install them as root, then run the same command again:"
        root_command "$asked"
        # ./play's packages are a part of ./check's: both in one trip to root.
        if [ "$asked" = run ]; then
            echo "or, with what ./check needs as well:"
            root_command run deb test
        fi
        echo "or ask an administrator to run it."
    } >&2
    exit 1
fi

# From here on the log stays: only the scratch files go at the end.
trap 'rm -f "$errors" "$work/rc"' EXIT
echo "deps: installing $missing, and what they need; apt-get's output goes to $log"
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
          && echo 0 >"$work/rc" || echo $? >"$work/rc"; } | show_progress
    return "$(cat "$work/rc")"
}

started=$(date +%s)
$on_terminal && printf 'deps: updating the package lists'
# The count, when the old lists could not give it, comes once they are fresh,
# before the install starts.
counted() {
    $on_terminal && printf '\r%60s\r' ''
    [ -n "$size" ] || plan_line
}
# shellcheck disable=SC2086
if run_apt update && counted && run_apt install -y --no-install-recommends $missing; then
    $on_terminal && printf '\r%60s\r' ''
    cat "$errors" >>"$log"
    # apt-get's own summary: what it installed, the download and the disk space.
    done_size=$(summary_of "$log" downloaded)
    echo "deps: installed ${done_size:-the packages} in $(($(date +%s) - started)) s; apt-get's output: $log"
else
    $on_terminal && echo
    echo "deps: apt-get failed:" >&2
    grep -v '^debconf: delaying package configuration' "$errors" >&2 || true
    cat "$errors" >>"$log"
    echo "deps: apt-get's whole output: $log" >&2
    exit 1
fi
