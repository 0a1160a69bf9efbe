#!/bin/sh
# Installs, with apt-get, the Debian packages that building, running and testing
# need and that are not installed yet; silent when all are there. Runs apt-get
# directly as root, through sudo otherwise, and without either says which command
# to run as root.
# Usage: scripts/deps.sh [extra-package ...]
set -eu

# ---- The packages: add new ones here, in the group they belong to. ----------
PACKAGES="
    make g++ cmake dpkg-dev
    qt6-base-dev qt6-qpa-plugins qt6-wayland libjpeg-dev
    fonts-ipafont-gothic fonts-rocknroll fonts-mplus
    desktop-file-utils appstream file
    xvfb openbox xdotool x11-utils x11-apps faketime python3
    xfwm4 weston libjpeg-turbo-progs dbus-daemon at-spi2-core python3-pyatspi
"
# -----------------------------------------------------------------------------

wanted=$(echo $PACKAGES "$@")

# One query for all: a package dpkg has never heard of prints nothing here.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $wanted 2>/dev/null \
            | awk '$1 == "ii" { print $2 }' || true)
missing=""
for p in $wanted; do
    case " $(echo $installed) " in
        *" $p "*) ;;
        *) missing="$missing $p" ;;
    esac
done
missing=${missing# }
[ -z "$missing" ] && exit 0

as_root="su -c 'apt-get update && apt-get install -y --no-install-recommends $missing'"
if ! command -v apt-get >/dev/null 2>&1; then
    echo "deps: no apt-get here; install these packages, or what your system calls them: $missing" >&2
    exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
    sudo="sudo"
else
    echo "deps: missing packages; run this as root, then try again: $as_root" >&2
    exit 1
fi

echo "deps: installing: $missing"
log=$(mktemp "${TMPDIR:-/tmp}/tilvaro-deps.XXXXXX")
# dpkg's lines, four or five for every package; its errors are never among them.
noise='^(Selecting previously unselected|\(Reading database|Preparing to unpack|Unpacking|Setting up'
noise="$noise|Processing triggers|update-alternatives: using|debconf: delaying)"
run_apt() {
    # sudo resets the environment, so the front end goes through env; another
    # package manager at work (an automatic update) is waited for, not failed on.
    # shellcheck disable=SC2086
    { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=300 "$@" \
          && rc=0 || rc=$?; echo "$rc" >"$log.rc"; } 2>&1 \
        | tee -a "$log" \
        | grep -v -E "$noise" \
        || true
    return "$(cat "$log.rc")"
}
if run_apt update && run_apt install -y --no-install-recommends $missing; then
    total=$(grep -c '^Setting up ' "$log" || true)
    echo "deps: installed $missing ($total packages in all)"
    rm -f "$log" "$log.rc"
else
    echo "deps: apt-get failed; its whole output is in $log" >&2
    exit 1
fi
