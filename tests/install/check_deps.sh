#!/bin/sh
# Checks scripts/deps.sh against a small fake dpkg status and stand-ins for id,
# sudo and apt-get: which packages it takes for missing, what it tells a user who
# cannot install them, and what it prints while apt-get works.
# Usage: check_deps.sh <scripts/deps.sh>
set -eu
deps=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-deps-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A dpkg database of its own: deps.sh asks dpkg-query, which reads $DPKG_ADMINDIR.
export DPKG_ADMINDIR=$tmp/dpkg
mkdir -p "$DPKG_ADMINDIR/updates" "$DPKG_ADMINDIR/info"
# status_of <package> <Status field>: one stanza of the status file.
status_of() {
    printf 'Package: %s\nStatus: %s\nPriority: optional\nMaintainer: nobody <nobody@example.org>\nArchitecture: amd64\nVersion: 1.0\nDescription: stand-in\n\n' "$1" "$2"
}

# Stand-ins: a command path of its own, so that sudo is there only when a case
# puts it there, and every call of deps.sh goes to the stand-in apt-get, never to
# the machine's.
bin=$tmp/bin
mkdir "$bin"
for tool in sh dpkg-query awk mktemp cat sed tail date rm grep env true; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
cat >"$bin/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat >"$bin/apt-get" <<'EOF'
#!/bin/sh
# Writes its status lines where -o APT::Status-Fd=<n> says, as apt-get does.
echo "$*" >>"$APT_CALLS"
status=$(echo "$*" | sed -n 's/.*APT::Status-Fd=\([0-9]\).*/\1/p')
case " $* " in
    *" update "*) echo "Get:1 http://deb.example.org bookworm InRelease [151 kB]"; exit 0 ;;
esac
if [ -n "${APT_FAILS:-}" ]; then
    echo "E: Unable to locate package nosuch-package" >&2
    exit 100
fi
echo "Reading package lists..."
echo "The following NEW packages will be installed:"
echo "3 upgraded, 191 newly installed, 0 to remove and 0 not upgraded."
echo "Need to get 203 MB of archives."
echo "After this operation, 745 MB of additional disk space will be used."
case " $* " in
    *" --assume-no "*) echo "Do you want to continue? [Y/n] N"; echo "Abort."; exit 1 ;;
esac
n=0
while [ $n -lt 40 ]; do
    echo "dlstatus:$n:$((n * 2)).5000:Retrieving file $n of 40" >&"$status"
    echo "Get:$n http://deb.example.org bookworm/main amd64 package$n 1.0 [1 MB]"
    n=$((n + 1))
done
for p in $(echo "$*" | sed 's/.*--no-install-recommends//'); do
    echo "pmstatus:$p:50.0000:Installing $p (amd64)" >&"$status"
    echo "Setting up $p (1.0) ..."
done
EOF
chmod +x "$bin/id" "$bin/apt-get"
export APT_CALLS=$tmp/apt-calls
shell=$(command -v sh)
# deps <uid> <argument>...: deps.sh as that user, without a terminal, with the
# stand-ins; missing <set>...: what deps.sh --missing prints.
deps() {
    uid=$1
    shift
    FAKE_UID=$uid PATH=$bin TMPDIR=$tmp "$shell" "$deps" "$@" </dev/null >"$tmp/out" 2>"$tmp/err"
}
missing() {
    deps 0 --missing "$@" || fail "deps.sh --missing $*: $(cat "$tmp/err")"
    cat "$tmp/out"
}

: >"$DPKG_ADMINDIR/status"
run_set=$(missing run)
test_set=$(missing test)
[ -n "$run_set" ] && [ -n "$test_set" ] || fail "with nothing installed, the run and test sets should be missing whole"
for p in $test_set; do
    case " $run_set " in *" $p "*) fail "the test tool $p is in the set that ./play installs" ;; esac
done

# The run set installed, the first package on hold ("hi"), except five packages
# in each state that dpkg does not count as installed.
set -- $run_set
[ $# -ge 6 ] || fail "the run set is too small for this test: $run_set"
first=$1 config_files=$2 unpacked=$3 half=$4 not_installed=$5 unknown=$6
{
    status_of "$first" "hold ok installed"
    status_of "$config_files" "deinstall ok config-files"
    status_of "$unpacked" "install ok unpacked"
    status_of "$half" "install ok half-configured"
    status_of "$not_installed" "purge ok not-installed"
    shift 6
    for p in "$@"; do status_of "$p" "install ok installed"; done
} >"$DPKG_ADMINDIR/status"
out=$(missing run)
[ "$out" = "$config_files $unpacked $half $not_installed $unknown" ] \
    || fail "missing from the run set: '$out', expected '$config_files $unpacked $half $not_installed $unknown'"

# Everything installed or held: nothing is missing, and deps.sh says nothing.
for p in $run_set $test_set; do status_of "$p" "hold ok installed"; done >"$DPKG_ADMINDIR/status"
rm -f "$APT_CALLS"
deps 0 run test && [ ! -s "$tmp/out" ] && [ ! -s "$tmp/err" ] && [ ! -e "$APT_CALLS" ] \
    || fail "with every package installed or held: $(cat "$tmp/out" "$tmp/err")"

status_of "$first" "deinstall ok config-files" >"$DPKG_ADMINDIR/status"
wanted=$(missing run)
install_line="apt-get update && apt-get install -y --no-install-recommends $wanted"

# Not root, and sudo cannot be used: no sudo at all, sudo without a terminal to
# type the password in (an IDE, say), and sudo that refuses (on a terminal, which
# script(1) gives). Each time one line says why, then what is missing and how
# much it is, then only the command for su, or an administrator.
plan_line="deps: that is 191 packages (203 MB to download, 745 MB on disk), with what they need"
for sudo in none no-terminal refusing; do
    rm -f "$bin/sudo" "$APT_CALLS"
    case $sudo in
        no-terminal) printf '#!/bin/sh\n[ "$1" != -n ] || exit 1\nexec "$@"\n' >"$bin/sudo" ;;
        refusing) printf '#!/bin/sh\n[ "$1" != -v ] || echo "Sorry, user ann may not run sudo on here." >&2\nexit 1\n' >"$bin/sudo" ;;
    esac
    [ ! -e "$bin/sudo" ] || chmod +x "$bin/sudo"
    if [ $sudo = refusing ]; then
        # script(1) merges both streams, with CR LF line ends.
        script -qec "FAKE_UID=1000 PATH=$bin TMPDIR=$tmp $shell $deps run" /dev/null </dev/null \
            >"$tmp/tty" && fail "sudo refusing: deps.sh succeeded"
        tr -d '\r' <"$tmp/tty" >"$tmp/err"
        first="Sorry, user ann may not run sudo on here."
        why="deps: sudo did not let you install packages (its answer is above)."
    else
        deps 1000 run && fail "$sudo sudo: deps.sh succeeded"
        first=
        case $sudo in
            none) why="deps: sudo is not installed, so I cannot install packages myself." ;;
            no-terminal) why="deps: sudo needs your password and there is no terminal to type it in (run me in a terminal to use sudo)." ;;
        esac
    fi
    expected=$(printf '%s\n' ${first:+"$first"} "$why" "deps: missing packages: $wanted" "$plan_line" \
        "deps: install them as root, then run the same command again:" "  su -c '$install_line'" \
        "or ask an administrator to run it.")
    [ "$(cat "$tmp/err")" = "$expected" ] || fail "$sudo sudo: deps.sh said:
$(cat "$tmp/err")
instead of:
$expected"
    [ ! -e "$APT_CALLS" ] || ! grep -v -- --assume-no "$APT_CALLS" >/dev/null \
        || fail "$sudo sudo: apt-get ran for real: $(cat "$APT_CALLS")"
done
rm -f "$bin/sudo"

# As root: apt-get installs exactly the missing packages; its output goes to a log,
# and three lines reach the screen: what is installed and where the log is, how
# much it is before the install starts, then the summary.
rm -f "$APT_CALLS"
deps 0 run || fail "as root: deps.sh failed: $(cat "$tmp/err")"
[ "$(sed -n 3p "$APT_CALLS")" = "-o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=300 -o APT::Status-Fd=3 install -y --no-install-recommends $wanted" ] \
    || fail "as root, apt-get ran as: $(cat "$APT_CALLS")"
[ "$(wc -l <"$tmp/out")" -eq 3 ] \
    && sed -n 1p "$tmp/out" | grep -qx "deps: installing $wanted, and what they need; apt-get's output goes to $tmp/tilvaro-deps-.*" \
    && [ "$(sed -n 2p "$tmp/out")" = "$plan_line" ] \
    && sed -n 3p "$tmp/out" | grep -qx "deps: installed 191 packages (203 MB downloaded, 745 MB on disk) in [0-9]* s" \
    || fail "as root, deps.sh printed: $(cat "$tmp/out")"
log=$(sed -n "s/.*apt-get's output goes to //p" "$tmp/out")
grep -q '^Get:39 ' "$log" && ! grep -q 'status:' "$log" "$tmp/out" \
    || fail "the log lacks apt-get's lines, or the status lines went astray: $log"
[ ! -s "$tmp/err" ] || fail "as root, a success wrote errors: $(cat "$tmp/err")"

# A failure: apt-get's error in full, and where the whole output is.
APT_FAILS=1 deps 0 run && fail "deps.sh succeeded where apt-get failed"
grep -qxF "E: Unable to locate package nosuch-package" "$tmp/err" || fail "apt-get's error not shown: $(cat "$tmp/err")"
grep -q "^deps: apt-get's whole output: $tmp/tilvaro-deps-" "$tmp/err" || fail "no log named: $(cat "$tmp/err")"

[ "$failures" -eq 0 ] || exit 1
echo "deps: all checks passed"
