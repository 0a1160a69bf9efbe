#!/bin/sh
# The figures of what the set-up installs, as the README gives them, measured on
# this machine as it is, which is meant to be a fresh one (a minimal root made by
# debootstrap, with git): for each command, the packages that its sets add to
# those of the command it follows, and apt-get's download and disk sizes for
# them, asked of apt-get without installing anything. One line each:
#   <release> | <command> | <packages> | <download> | <disk>
# with the sizes in MB (10^6 bytes, as apt-get counts).
# Usage: scripts/setup-figures.sh
set -eu
deps="sh $(cd "$(dirname "$0")" && pwd)/deps.sh"
# Unstable names the release to come in os-release; debian_version says sid.
case $(cat /etc/debian_version) in
    */sid) release=sid ;;
    *) release=$(. /etc/os-release && echo "${VERSION_CODENAME:-unknown}") ;;
esac

# plan <set>...: "<packages> <download kB> <disk kB>" that installing the sets'
# missing packages takes here.
plan() {
    missing=$($deps --missing "$@")
    [ -n "$missing" ] || { echo "0 0 0"; return; }
    # shellcheck disable=SC2086
    LC_ALL=C apt-get --assume-no -o Debug::NoLocking=1 install --no-install-recommends $missing 2>&1 </dev/null |
        awk 'function kb(n, unit) { return n * (unit == "B" ? 0.001 : unit == "kB" ? 1 : unit == "MB" ? 1000 : 1000000) }
             / newly installed/ { for (i = 1; i <= NF; i++) if ($(i + 1) == "newly") count = $i }
             /^Need to get / { split($4, size, "/"); n = size[length(size)]; unit = $5
                               if (n ~ /[kMG]?B$/) { unit = n; sub(/[kMG]?B$/, "", n); sub(/^[0-9.,]*/, "", unit) }
                               gsub(",", "", n); download = kb(n, unit) }
             /^After this operation, / { n = $4; gsub(",", "", n); disk = kb(n, $5) }
             END { printf "%d %d %d\n", count, download, disk }'
}
# row <command> <sets before it> -- <its sets>
row() {
    command=$1
    shift
    before=""
    while [ "$1" != -- ]; do before="$before $1"; shift; done
    shift
    set -- $(plan $before "$@") $( [ -n "$before" ] && plan $before || echo "0 0 0")
    awk -v release="$release" -v command="$command" -v n="$(($1 - $4))" -v dl="$(($2 - $5))" -v disk="$(($3 - $6))" \
        'function mb(kb) { return kb >= 10000 ? sprintf("%d", kb / 1000 + 0.5) : sprintf("%.1f", kb / 1000) }
         BEGIN { printf "%s | %s | %d | %s | %s\n", release, command, n, mb(dl), mb(disk) }'
}
row ./play -- run
row ./check run -- deb test
row "make bench" run deb test -- bench
row "make fuzz" run -- fuzz
row "make tidy" run -- tidy
row "make icons" run -- icons
