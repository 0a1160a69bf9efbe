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
for tool in sh dpkg-query awk mktemp cat sed tail date rm grep env true readlink ln; do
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
echo "${DEBIAN_FRONTEND:-unset} $*" >>"$APT_CALLS.env"
# With $PLANT, plays another user of the shared temporary folder who saw the
# name there that holds apt-get's output: links to $PLANT beside it, under the
# names made from it.
log=$(readlink /proc/$$/fd/1)
if [ -n "${PLANT:-}" ] && [ "${log#"$TMPDIR"/}" != "$log" ]; then
    top=${log#"$TMPDIR"/}
    top=$TMPDIR/${top%%/*}
    for name in "$top.rc" "$top.errors" "$top.plan"; do
        [ -e "$name" ] || ln -s "$PLANT" "$name"
    done
fi
status=$(echo "$*" | sed -n 's/.*APT::Status-Fd=\([0-9]\).*/\1/p')
if [ -z "$status" ]; then
    exec 9>/dev/null
    status=9
fi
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

# Not root, and sudo cannot be used: no sudo at all, sudo without a terminal to
# type the password in (an IDE, say), and sudo that refuses this user whatever
# the password (at a terminal, which script(1) gives). Each time what is missing
# and how much it is comes first, then one line says why, then the command for
# su, this script again as root, for the sets asked and, for ./play's, with
# ./check's as well; no question is asked. The script is run from a folder whose
# name needs quoting, as the command must then quote it.
odd="$tmp/clone of Ann's \$HOME \"x\""
mkdir -p "$odd/scripts"
cp "$deps" "$odd/scripts/deps.sh"
plan_line="deps: that is 191 packages (203 MB to download, 745 MB on disk), with what they need"
for sudo in refusing none no-terminal; do
    rm -f "$bin/sudo" "$APT_CALLS"
    case $sudo in
        no-terminal) printf '#!/bin/sh\n[ "$1" != -n ] || { echo "sudo: a password is required" >&2; exit 1; }\nexec "$@"\n' >"$bin/sudo" ;;
        refusing) printf '#!/bin/sh\n[ "$*" != "-n -v" ] || echo "Sorry, user ann may not run sudo on here." >&2\nexit 1\n' >"$bin/sudo" ;;
    esac
    [ ! -e "$bin/sudo" ] || chmod +x "$bin/sudo"
    if [ $sudo = refusing ]; then
        # script(1) merges both streams, with CR LF line ends.
        printf 'y\n' | script -qec "FAKE_UID=1000 PATH=$bin TMPDIR=$tmp $shell $deps run" /dev/null \
            >"$tmp/tty" && fail "sudo refusing: deps.sh succeeded"
        tr -d '\r' <"$tmp/tty" | grep -vx y >"$tmp/all"
        why="deps: sudo does not let you install packages (it says: Sorry, user ann may not run sudo on here)."
    else
        FAKE_UID=1000 PATH=$bin TMPDIR=$tmp "$shell" "$odd/scripts/deps.sh" run </dev/null >"$tmp/out" 2>"$tmp/err" \
            && fail "$sudo sudo: deps.sh succeeded"
        cat "$tmp/out" "$tmp/err" >"$tmp/all"
        case $sudo in
            none) why="deps: sudo is not installed, so I cannot install packages myself." ;;
            no-terminal) why="deps: sudo needs your password and there is no terminal to type it in (run me in a terminal to use sudo)." ;;
        esac
    fi
    command=$(sed -n "s/^  su -c '\(.*\) run'\$/\1/p" "$tmp/all")
    expected=$(printf '%s\n' "deps: missing packages: $wanted" "$plan_line" "$why" \
        "deps: install them as root, then run the same command again:" "  su -c '$command run'" \
        "or, with what ./check needs as well:" "  su -c '$command run deb test'" "or ask an administrator to run it.")
    [ -n "$command" ] && [ "$(cat "$tmp/all")" = "$expected" ] || fail "$sudo sudo: deps.sh said:
$(cat "$tmp/all")
instead of:
$expected"
    [ ! -e "$APT_CALLS" ] || ! grep -v -- --assume-no "$APT_CALLS" >/dev/null \
        || fail "$sudo sudo: apt-get ran for real: $(cat "$APT_CALLS")"
done
rm -f "$bin/sudo"

# The command for su, as a shell reads it from the screen, with a stand-in for
# su that runs its -c command as root: the script in the oddly named folder,
# found through the quotes, installs the sets named, as quietly as when root
# runs it.
printf '#!/bin/sh\n[ "$1" = -c ] || exit 2\nFAKE_UID=0 exec sh -c "$2"\n' >"$bin/su"
chmod +x "$bin/su"
rm -f "$APT_CALLS"
PATH=$bin TMPDIR=$tmp "$shell" -c "$(sed -n "s/^  \(su -c '.*'\)\$/\1/p" "$tmp/all" | head -n 1)" \
    </dev/null >"$tmp/su" 2>&1 || fail "the command for su failed: $(cat "$tmp/su")"
[ "$(sed -n 3p "$APT_CALLS")" = "-o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=300 -o APT::Status-Fd=3 install -y --no-install-recommends $wanted" ] \
    && [ "$(wc -l <"$tmp/su")" -eq 4 ] && tail -n 1 "$tmp/su" | grep -q "^deps: installed 191 packages" \
    || fail "the command for su installed otherwise: $(cat "$tmp/su" "$APT_CALLS" 2>&1)"
rm -f "$bin/su"

# sudo is asked for nothing before the missing packages and how much they are
# are on the screen: a stand-in that says when it is called, in the same stream.
printf '#!/bin/sh\necho "sudo called: $*" >>"$SUDO_MARK"\n[ "$1" != -n ] || exit 1\nexec "$@"\n' >"$bin/sudo"
chmod +x "$bin/sudo"
: >"$tmp/all"
SUDO_MARK=$tmp/all FAKE_UID=1000 PATH=$bin TMPDIR=$tmp "$shell" "$deps" run </dev/null >>"$tmp/all" 2>&1 || true
[ "$(sed -n 1,3p "$tmp/all")" = "$(printf '%s\n' "deps: missing packages: $wanted" "$plan_line" "sudo called: -n true")" ] \
    || fail "sudo was called before the missing packages and their size were shown: $(cat "$tmp/all")"
rm -f "$bin/sudo"

# On a terminal the install waits for a yes, as root and before sudo asks for
# a password: "n" installs nothing, and sudo takes no password.
printf '#!/bin/sh\necho "sudo called: $*" >>"$SUDO_MARK"\n[ "$1" != -n ] || { echo "sudo: a password is required" >&2; exit 1; }\nexec "$@"\n' >"$bin/sudo"
chmod +x "$bin/sudo"
for uid in 0 1000; do
    rm -f "$APT_CALLS" "$tmp/sudo-calls"
    printf 'n\n' | script -qec "SUDO_MARK=$tmp/sudo-calls FAKE_UID=$uid PATH=$bin TMPDIR=$tmp $shell $deps run" /dev/null >"$tmp/tty" \
        && fail "answered no, deps.sh succeeded"
    grep -q 'deps: install them now? \[Y/n\] ' "$tmp/tty" && grep -q 'deps: nothing installed' "$tmp/tty" \
        && ! grep -v -- --assume-no "$APT_CALLS" >/dev/null && ! grep -qx 'sudo called: -v' "$tmp/sudo-calls" 2>/dev/null \
        || fail "answered no as $uid: $(cat "$tmp/tty" "$APT_CALLS" "$tmp/sudo-calls" 2>/dev/null)"
done
rm -f "$bin/sudo"

# As root: apt-get installs exactly the missing packages; its output goes to a log,
# and four lines reach the screen: what is missing, how much it is, what is
# installed and where the log is, then the summary with the log again. Another
# user's links, planted beside the log's name in the shared temporary folder
# while apt-get runs, are not written through: every file of the run is in a
# folder of its own.
rm -f "$APT_CALLS"
echo "root's own" >"$tmp/root-file"
PLANT=$tmp/root-file deps 0 run || fail "as root: deps.sh failed: $(cat "$tmp/err")"
[ "$(sed -n 3p "$APT_CALLS")" = "-o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=300 -o APT::Status-Fd=3 install -y --no-install-recommends $wanted" ] \
    || fail "as root, apt-get ran as: $(cat "$APT_CALLS")"
log=$(sed -n "s/.*apt-get's output goes to //p" "$tmp/out")
[ "$(wc -l <"$tmp/out")" -eq 4 ] \
    && [ "$(sed -n 1p "$tmp/out")" = "deps: missing packages: $wanted" ] \
    && [ "$(sed -n 2p "$tmp/out")" = "$plan_line" ] \
    && sed -n 3p "$tmp/out" | grep -qx "deps: installing $wanted, and what they need; apt-get's output goes to $tmp/tilvaro-deps-[^/]*/apt-get.log" \
    && [ "$(sed -n 4p "$tmp/out" | sed 's/ in [0-9]* s;/ in N s;/')" = "deps: installed 191 packages (203 MB downloaded, 745 MB on disk) in N s; apt-get's output: $log" ] \
    || fail "as root, deps.sh printed: $(cat "$tmp/out")"
grep -q '^Get:39 ' "$log" && ! grep -q 'status:' "$log" "$tmp/out" \
    || fail "the log lacks apt-get's lines, or the status lines went astray: $log"
[ ! -s "$tmp/err" ] || fail "as root, a success wrote errors: $(cat "$tmp/err")"
[ "$(cat "$tmp/root-file")" = "root's own" ] || fail "a file of root's was written through a planted link: $(cat "$tmp/root-file")"
folder=${log%/apt-get.log}
[ "$(ls -A "$folder")" = apt-get.log ] && [ "$(stat -c %a "$folder")" = 700 ] \
    || fail "the run's folder holds more than the log, or others may enter it: $(ls -lA "$folder")"

# A failure: apt-get's error in full, and where the whole output is.
APT_FAILS=1 deps 0 run && fail "deps.sh succeeded where apt-get failed"
grep -qxF "E: Unable to locate package nosuch-package" "$tmp/err" || fail "apt-get's error not shown: $(cat "$tmp/err")"
grep -q "^deps: apt-get's whole output: $tmp/tilvaro-deps-[^/]*/apt-get.log$" "$tmp/err" || fail "no log named: $(cat "$tmp/err")"

[ "$failures" -eq 0 ] || exit 1
echo "deps: all checks passed"
