#!/bin/sh
# Installs, with apt-get, the Debian packages that building, running and testing
# need and that are not installed yet. Does nothing when all are there.
# Usage: scripts/deps.sh [extra-package ...]
set -eu

pkgs="g++ cmake make qt6-base-dev qt6-qpa-plugins libjpeg-dev fonts-ipafont-gothic fonts-rocknroll fonts-mplus xvfb openbox xdotool x11-utils x11-apps faketime python3 $*"

missing=""
for p in $pkgs; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done

[ -z "$missing" ] && exit 0

echo "deps: installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "deps: need root or sudo to install:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
