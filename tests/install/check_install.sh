#!/bin/sh
# Checks the built game from outside, as a desktop and a package manager see it.
#   tree: installs it into a temporary prefix (and once more through DESTDIR) and
#         checks the files, the icon sizes and both validators' verdicts, then
#         uninstalls it;
#   deb:  builds the source and binary packages with dpkg-buildpackage (through
#         scripts/deb.sh) and checks the game's file list and control fields,
#         lintian's verdict on them all, which must hold no error and no warning,
#         and blhc's on the build log; the Debian fields that repeat the
#         version, the contact and the home agree with the build's.
# Usage: check_install.sh tree|deb <build folder> <AppStream ID> <version> <contact> <home>
set -eu
[ $# -eq 6 ] || { echo "usage: $0 tree|deb <build folder> <AppStream ID> <version> <contact> <home>" >&2; exit 2; }
what=$1
build=$(cd "$2" && pwd)
id=$3 version=$4 contact=$5 home=$6
sources=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvaro-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The files that every installed copy has, relative to its prefix: the program
# (bin/ in a plain install, games/ in the package), the manual page (compressed in
# the package) and the data. The program knows itself installed by
# <its folder>/../share/applications/<id>.desktop.
icons="16 32 48 64 128 256"
expected_files() {
    case $1 in
        tree) echo bin/tilvaro; echo share/man/man6/tilvaro.6 ;;
        deb) echo games/tilvaro; echo share/man/man6/tilvaro.6.gz
             echo share/doc/tilvaro/copyright; echo share/doc/tilvaro/changelog.Debian.gz ;;
    esac
    echo share/applications/$id.desktop
    echo share/metainfo/$id.metainfo.xml
    for n in $icons; do
        echo share/icons/hicolor/${n}x$n/apps/$id.png
    done
    echo share/icons/hicolor/scalable/apps/$id.svg
}

# A software centre's catalog, as appstreamcli compose makes it from the tree: it
# downloads each screenshot to make its thumbnails, and leaves out one that it
# cannot fetch. The home serves docs/ as <home>screenshots/; here a local server
# does, the AppStream data's home pointed at it. The screenshot is kept, as big as
# the data says, with its caption.
check_compose() {
    mkdir -p "$tmp/compose/web" "$tmp/compose/tree/share/metainfo" "$tmp/compose/tree/share/applications"
    ln -s "$sources/docs" "$tmp/compose/web/screenshots"
    python3 -c '
import functools, http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=sys.argv[1]))
with open(sys.argv[2], "w") as out:
    out.write(str(server.server_address[1]))
server.serve_forever()' "$tmp/compose/web" "$tmp/compose/port" &
    server=$!
    while [ ! -s "$tmp/compose/port" ] && kill -0 "$server" 2>/dev/null; do sleep 0.1; done
    local_home=http://127.0.0.1:$(cat "$tmp/compose/port")/
    sed "s|$home|$local_home|g" "$1" >"$tmp/compose/tree/share/metainfo/$id.metainfo.xml"
    cp "$prefix/share/applications/$id.desktop" "$tmp/compose/tree/share/applications/"
    cp -r "$prefix/share/icons" "$tmp/compose/tree/share/"
    (cd "$tmp/compose" && appstreamcli compose --prefix=/ --origin=tilvaro --result-root="$tmp/compose/out" \
         --media-dir="$tmp/compose/out/media" --media-baseurl=https://media.example.org "$tmp/compose/tree") \
        >"$tmp/compose/log" 2>&1 || { cat "$tmp/compose/log" >&2; fail "appstreamcli compose"; }
    kill "$server"
    catalog=$(find "$tmp/compose/out" -name 'tilvaro.xml.gz')
    read -r width height name <<EOF
$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/<]*\)</image>.*|\1 \2 \3|p' "$1")
EOF
    if [ -n "$name" ] && [ -f "$sources/docs/$name" ]; then
        size=$(python3 -c 'import struct, sys; print(*struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:24]))' "$sources/docs/$name")
        [ "$size" = "$width $height" ] || fail "the AppStream data gives the screenshot as $width x $height, docs/$name is $size"
    else
        fail "the AppStream data's screenshot is no file of docs/: $name"
    fi
    # The catalog's screenshot: its caption, then the picture as downloaded into
    # the media folder, at its size (thumbnails follow where it is big enough).
    kept=$(zcat "$catalog" | tr -d '\n' \
           | sed -n "s|.*<screenshot type=\"default\"> *<caption>[^<]\{1,\}</caption> *<image type=\"source\" width=\"$width\" height=\"$height\">\([^<]*\)</image>.*|\1|p")
    [ -n "$kept" ] && [ -f "$tmp/compose/out/media/$kept" ] \
        || { cat "$tmp/compose/log" >&2; fail "appstreamcli compose left the screenshot out (above)"; }
}

check_tree() {
    prefix=$tmp/prefix
    cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
        cat "$tmp/install.log" >&2
        fail "cmake --install into a prefix"
        return
    }
    found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
    expected_files tree | sort >"$tmp/expected"
    printf '%s\n' "$found" >"$tmp/found"
    diff "$tmp/expected" "$tmp/found" >&2 || fail "installed files differ from the expected ones (above)"
    [ -x "$prefix/bin/tilvaro" ] || fail "bin/tilvaro is not executable"

    desktop=$prefix/share/applications/$id.desktop
    # Hints count too: each one is a menu that may show the entry wrongly.
    out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
    for line in Name=Tilvaro Exec=tilvaro Icon=$id Terminal=false 'Categories=Game;LogicGame;' 'Name[ja]=Tilvaro'; do
        grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
    done

    metainfo=$prefix/share/metainfo/$id.metainfo.xml
    grep -qxF "  <id>$id</id>" "$metainfo" || fail "the AppStream data's ID is not $id"
    out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) \
        || fail "appstreamcli validate: $out"
    # Deprecated tags are found by the pedantic checks, which do not fail it.
    case $out in
        *deprecated*) fail "appstreamcli validate --pedantic: $out" ;;
    esac
    # The tree as a whole: the metainfo's launchable names the installed desktop entry.
    out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $out"
    grep -q '^Comment\[ja\]=..' "$desktop" || fail "desktop entry has no Comment[ja]"
    check_compose "$metainfo"

    for n in $icons; do
        desc=$(file -b "$prefix/share/icons/hicolor/${n}x$n/apps/$id.png")
        case $desc in
            "PNG image data, $n x $n,"*) ;;
            *) fail "icon ${n}x$n is: $desc" ;;
        esac
    done
    desc=$(file -b "$prefix/share/icons/hicolor/scalable/apps/$id.svg")
    case $desc in
        *SVG*) ;;
        *) fail "scalable icon is: $desc" ;;
    esac

    # `make uninstall` removes every file that the install wrote.
    sh "$(dirname "$0")/../../scripts/uninstall.sh" "$build/install_manifest.txt" >/dev/null
    left=$(cd "$prefix" && find . -type f)
    [ -z "$left" ] || fail "files left after uninstalling: $left"

    # DESTDIR stages the same tree under another root, as packagers use it.
    DESTDIR=$tmp/stage cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 || {
        cat "$tmp/install.log" >&2
        fail "cmake --install with DESTDIR"
        return
    }
    staged=$(cd "$tmp/stage/usr" && find . -type f | sed 's|^\./||' | sort)
    [ "$staged" = "$found" ] || fail "DESTDIR=$tmp/stage --prefix /usr staged other files than a plain install"
}

check_deb() {
    out=$tmp/deb
    sh "$(dirname "$0")/../../scripts/deb.sh" "$out" >"$tmp/deb.log" 2>&1 || {
        cat "$tmp/deb.log" >&2
        fail "scripts/deb.sh (dpkg-buildpackage)"
        return
    }
    arch=$(dpkg --print-architecture)
    # The package's version: the game's, then the Debian revision.
    pkgversion=$(dpkg-parsechangelog -l "$sources/debian/changelog" -S Version)
    deb=$out/tilvaro_${pkgversion}_$arch.deb
    changes=$out/tilvaro_${pkgversion}_$arch.changes
    for made in "$deb" "$out/tilvaro-dbgsym_${pkgversion}_$arch.deb" "$out/tilvaro_$pkgversion.dsc" \
                "$out/tilvaro_$version.orig.tar.xz" "$out/tilvaro_$pkgversion.debian.tar.xz" "$changes"; do
        [ -f "$made" ] || fail "dpkg-buildpackage made no $(basename "$made"), only: $(ls "$out")"
    done
    [ -f "$deb" ] || return

    dpkg-deb -c "$deb" >"$tmp/contents"
    files=$(awk '$1 !~ /^d/ { print $6 }' "$tmp/contents" | sed 's|^\./usr/||' | sort)
    expected_files deb | sort >"$tmp/expected"
    printf '%s\n' "$files" >"$tmp/files"
    diff "$tmp/expected" "$tmp/files" >&2 || fail "package files differ from the expected ones (above)"
    awk '$2 != "root/root" { bad = 1 } END { exit bad }' "$tmp/contents" || fail "files not owned by root/root"

    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = tilvaro ] || fail "Package: $(field Package)"
    # One version, said the same way by the package and the game.
    [ "$(field Version)" = "$version-${pkgversion##*-}" ] || fail "Version: $(field Version), where the build says $version"
    [ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
    [ "$(field Section)" = games ] || fail "Section: $(field Section)"
    # The contact and the home, which Debian's files repeat from the build's.
    [ "$(field Maintainer)" = "Tilvaro developers <$contact>" ] || fail "Maintainer: $(field Maintainer), where the build's contact is $contact"
    [ "$(field Homepage)" = "$home" ] || fail "Homepage: $(field Homepage), where the build's home is $home"
    grep -qxF "Upstream-Contact: Tilvaro developers <$contact>" "$sources/debian/copyright" \
        && grep -qxF "Source: $home" "$sources/debian/copyright" \
        || fail "debian/copyright's Upstream-Contact or Source is not the build's $contact, $home"
    [ -n "$(field Description)" ] || fail "no Description"
    [ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends)"

    # Each dependency as a whole item of the list, versions aside: the package of
    # every library that the packed program links, libjpeg's among them, and the
    # fonts it asks for by name.
    depends=$(field Depends | tr ',' '\n' | sed 's/ *([^)]*)//g; s/^ *//; s/ *$//')
    dpkg-deb -x "$deb" "$tmp/root"
    [ -f "$tmp/root/usr/games/../share/applications/$id.desktop" ] \
        || fail "the packed program would not find its desktop entry, and so its data folder"
    libraries=$(readelf -d "$tmp/root/usr/games/tilvaro" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [ -n "$libraries" ] || fail "readelf found no libraries in the packed program"
    printf '%s\n' "$libraries" | grep -q '^libjpeg\.so\.' || fail "the packed program does not link libjpeg: $libraries"
    # Every hardening feature, bind-now among them (debian/rules: hardening=+all).
    readelf -d "$tmp/root/usr/games/tilvaro" | grep -q '(FLAGS_1) *Flags:.* NOW' \
        || fail "the packed program is not linked with bind-now"
    for lib in $libraries; do
        dpkg -S "*/$lib" | sed -n '1s/[:,].*//p'
    done >"$tmp/needed"
    for dep in $(sort -u "$tmp/needed") libqt6widgets6 fonts-ipafont-gothic 'fonts-rocknroll | fonts-mplus'; do
        printf '%s\n' "$depends" | grep -qxF "$dep" || fail "Depends lacks $dep: $(field Depends)"
    done

    # The copyright file, as installed, in Debian's machine-readable format: the
    # format's header, then paragraphs of Files with their Copyright and License,
    # each license's text given in the paragraph or in a License paragraph of its own.
    awk -v RS= -F '\n' '
        NR == 1 { if ($1 != "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/") bad("no Format header") ; next }
        {
            files = copyright = license = ""; text = 0
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^Files: /) files = $i
                else if ($i ~ /^Copyright: /) copyright = $i
                else if ($i ~ /^License: /) { license = substr($i, 10); text = (i < NF && $(i + 1) ~ /^ /) }
            }
            if (license == "") bad("paragraph " NR " has no License")
            if (files != "" && copyright == "") bad("paragraph " NR " has Files but no Copyright")
            if (files != "" && !text) used[license] = 1
            if (files == "" && text) given[license] = 1
            if (files == "" && !text) bad("License paragraph " NR " has no text")
        }
        END { for (l in used) if (!(l in given)) bad("no text for the license " l); exit failed }
        function bad(why) { print "copyright: " why; failed = 1 }
    ' "$tmp/root/usr/share/doc/tilvaro/copyright" >&2 || fail "the copyright file is not in the machine-readable format (above)"

    # Debian's own judgement of the source and binary packages: no tag at all,
    # of any kind up to the pedantic and experimental ones (an upper-case
    # AppStream ID among them), but those that lintian_left.txt leaves aside for
    # this release, each with its reason. Its notice about running as root (as
    # CI does) is not about them. What it leaves in its temporary folder
    # (mldbm-elf-* files) goes with this test's own.
    # Unstable says the next release's name in os-release, and <name>/sid in
    # debian_version.
    case $(cat /etc/debian_version) in
        */sid) release=unstable ;;
        *) release=$(. /etc/os-release && echo "$VERSION_CODENAME") ;;
    esac
    left=$(awk -v dist="$release" '!/^#/ && NF >= 2 && ("," $1 ",") ~ ("," dist ",|,all,") { print $2 }' \
               "$(dirname "$0")/lintian_left.txt")
    mkdir "$tmp/lintian-tmp"
    TMPDIR=$tmp/lintian-tmp lintian --pedantic --display-info --display-experimental --fail-on none \
        "$changes" >"$tmp/lintian" 2>&1 && verdict=0 || verdict=$?
    grep -v '^running with root privileges is not recommended!$' "$tmp/lintian" >&2 || true
    [ "$verdict" -eq 0 ] || fail "lintian failed to run (above)"
    grep -E '^[EWIPX]: ' "$tmp/lintian" | sed -E 's/^[EWIPX]: [^ ]+( [a-z]+)?: ([^ ]+).*/\2/' | sort -u >"$tmp/tags"
    for tag in $(cat "$tmp/tags"); do
        printf '%s\n' "$left" | grep -qxF "$tag" || fail "lintian found $tag (above), which lintian_left.txt does not leave aside on $release"
    done

    # The build log shows every compiler and linker call: each one with the
    # hardening flags of dpkg-buildflags.
    blhc "$out/tilvaro_${pkgversion}_$arch.build" >"$tmp/blhc" 2>&1 || {
        cat "$tmp/blhc" >&2
        fail "blhc found calls without the hardening flags (above)"
    }
}

case $what in
    tree) check_tree ;;
    deb) check_deb ;;
    *) echo "usage: $0 tree|deb <build folder>" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "install $what: all checks passed"
