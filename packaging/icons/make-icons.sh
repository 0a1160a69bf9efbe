#!/bin/sh
# Draws the menu icons: the solved board in miniature, rows of lime, yellow, aqua
# and fuchsia tiles with raised bevels, the bottom-right cell the gap. Each size
# gets its own pixel-aligned layout so that no edge is blurred; the 256-pixel
# layout is also the scalable icon. The 32-pixel icon is the window's own
# resources/tilvaro.png and is not drawn here.
# Usage: sh packaging/icons/make-icons.sh   (needs rsvg-convert: `make icons`)
set -eu
cd "$(dirname "$0")"

# One SVG of size n: frame width f, margin m inside the frame, tile t, gap g
# between tiles, highlight width h (top, left) and shadow width s (bottom, right).
# The parameters satisfy n = 2f + 2m + 4t + 3g.
board_svg() {
    n=$1 f=$2 m=$3 t=$4 g=$5 h=$6 s=$7
    if [ $((2 * f + 2 * m + 4 * t + 3 * g)) -ne "$n" ]; then
        echo "make-icons: the layout for $n pixels does not add up" >&2
        exit 1
    fi
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" shape-rendering="crispEdges">\n' \
        "$n" "$n" "$n" "$n"
    printf '  <title>Tilvaro</title>\n'
    printf '  <rect width="%d" height="%d" fill="#808080"/>\n' "$n" "$n"
    printf '  <rect x="%d" y="%d" width="%d" height="%d" fill="#d4d0c8"/>\n' "$f" "$f" $((n - 2 * f)) $((n - 2 * f))
    for row in 0 1 2 3; do
        case $row in
            0) colour='#00ff00' ;;
            1) colour='#ffff00' ;;
            2) colour='#00ffff' ;;
            3) colour='#ff00ff' ;;
        esac
        for col in 0 1 2 3; do
            [ "$row$col" = 33 ] && continue
            x=$((f + m + col * (t + g)))
            y=$((f + m + row * (t + g)))
            printf '  <rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>\n' "$x" "$y" "$t" "$t" "$colour"
            if [ "$s" -gt 0 ]; then
                printf '  <rect x="%d" y="%d" width="%d" height="%d" fill="#404040"/>\n' $((x + t - s)) "$y" "$s" "$t"
                printf '  <rect x="%d" y="%d" width="%d" height="%d" fill="#404040"/>\n' "$x" $((y + t - s)) "$t" "$s"
            fi
            if [ "$h" -gt 0 ]; then
                printf '  <rect x="%d" y="%d" width="%d" height="%d" fill="#ffffff"/>\n' "$x" "$y" "$t" "$h"
                printf '  <rect x="%d" y="%d" width="%d" height="%d" fill="#ffffff"/>\n' "$x" "$y" "$h" "$t"
            fi
        done
    done
    printf '</svg>\n'
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Replaces a file only when its content changes: a file touched for nothing (the
# window's icon is a resource of the program's library) would make the next build
# relink everything.
put() {
    if cmp -s "$1" "$2"; then
        echo "unchanged $3"
    else
        cp "$1" "$2"
        echo "wrote $3"
    fi
}

# size frame margin tile gap highlight shadow
while read -r n f m t g h s; do
    board_svg "$n" "$f" "$m" "$t" "$g" "$h" "$s" >"$tmp/$n.svg"
    rsvg-convert --width "$n" --height "$n" --output "$tmp/$n.png" "$tmp/$n.svg"
    put "$tmp/$n.png" "tilvaro-$n.png" "packaging/icons/tilvaro-$n.png"
    # The 64-pixel icon is also the window's icon on a screen at twice the density.
    [ "$n" -eq 64 ] && put "$tmp/$n.png" ../../resources/tilvaro@2x.png resources/tilvaro@2x.png
    [ "$n" -eq 256 ] && put "$tmp/$n.svg" tilvaro.svg packaging/icons/tilvaro.svg
done <<'SIZES'
16 1 1 3 0 0 1
48 1 2 9 2 1 1
64 1 2 13 2 2 2
128 2 4 26 4 4 4
256 4 8 52 8 8 8
SIZES
