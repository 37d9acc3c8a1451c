#!/bin/bash
# Real pictures from other programs (tests/data/realpcx): every 16-colour one
# is shown pixel for pixel as netpbm's pcxtoppm reads it, its colour bytes
# reduced to the levels the EGA shows (the top two bits of each), outside the
# corner that the palette grid covers; Esc leaves it byte for byte, and one
# Space then Enter changes exactly one byte. The others are refused with the
# line that says what they are, and left as they were, even after Enter.
#
# Usage: bash real_pictures_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"
pictures=$(cd "$here/../data/realpcx" && pwd)

require_tools pcxtoppm pamfunc pngtopnm ppmmake pnmpaste pamcut pamarith pamsumm pamfile
cd "$work"

byte_at() { od -A n -t u1 -j "$2" -N 1 "$1" | tr -d ' '; }
signed_word_at() {
    local word=$(($(byte_at "$1" "$2") + 256 * $(byte_at "$1" $(($2 + 1)))))
    echo $((word >= 32768 ? word - 65536 : word))
}
level() { printf '%02x' $((($1 >> 6) * 85)); }

run_quillmar() {   # KEYS FILE [SCREENSHOT]: sets status and error
    status=0
    QUILLMAR_DISPLAY=headless QUILLMAR_KEYS="$1" QUILLMAR_SCREENSHOT="${3:-}" "$quillmar" "$2" 2> error.txt ||
        status=$?
    error=$(cat error.txt)
}

# shown NAME: the screen against pcxtoppm's decode; then the two edits.
shown() {
    local name=$1 file=$1.pcx
    cp "$pictures/$file" "$file"
    run_quillmar "" "$file" shown.png
    if [[ $status != 0 || -n $error ]] || ! cmp -s "$file" "$pictures/$file"; then
        fail "$name: quillmar ended with $status ($error) or changed the file on Esc"
        return
    fi

    local xmin ymin
    xmin=$(signed_word_at "$file" 4)
    ymin=$(signed_word_at "$file" 6)
    if ((xmin < 0 || ymin < 0)); then
        fail "$name: placed at $xmin,$ymin, which this test does not handle"
        return
    fi
    pcxtoppm "$file" 2> /dev/null | pamfunc -shiftright=6 | pamfunc -multiplier=85 > decoded.ppm
    local width height
    read -r width height < <(pamfile -size decoded.ppm)
    # The picture starts at the byte column of Xmin, its first Xmin AND 7
    # pixels hidden; where it leaves the screen alone it shows colour 0.
    local at_x=$((xmin - xmin % 8)) hidden=$((xmin % 8))
    local background
    background=rgb:$(level "$(byte_at "$file" 16)")/$(level "$(byte_at "$file" 17)")/$(level "$(byte_at "$file" 18)")
    ppmmake "$background" 640 350 > expected.ppm
    local shown_width=$((width < 640 - at_x ? width : 640 - at_x))
    local shown_height=$((height < 350 - ymin ? height : 350 - ymin))
    if ((shown_width > 0 && shown_height > 0)); then
        pamcut -left 0 -top 0 -width "$shown_width" -height "$shown_height" decoded.ppm > visible.ppm
        pnmpaste -replace visible.ppm "$at_x" "$ymin" expected.ppm > pasted.ppm
        if ((hidden > 0)); then
            ppmmake "$background" "$hidden" "$shown_height" > hidden.ppm
            pnmpaste -replace hidden.ppm "$at_x" "$ymin" pasted.ppm > expected.ppm
        else
            mv pasted.ppm expected.ppm
        fi
    fi
    # The grid's corner, x 488 to 631 and y 14 to 125, is left out of both.
    ppmmake rgb:00/00/00 144 112 > corner.ppm
    pnmpaste -replace corner.ppm 488 14 expected.ppm > expected_outside.ppm
    pngtopnm shown.png | pnmpaste -replace corner.ppm 488 14 > shown_outside.ppm
    local equal_samples
    equal_samples=$(pamarith -equal expected_outside.ppm shown_outside.ppm | pamsumm -sum -brief)
    if [[ $equal_samples != $((640 * 350 * 3)) ]]; then
        fail "$name: $((640 * 350 * 3 - equal_samples)) samples of the screen differ from pcxtoppm's decode"
        cp expected_outside.ppm "/tmp/real_pictures_$name.expected.ppm"
        cp shown_outside.ppm "/tmp/real_pictures_$name.shown.ppm"
        echo "  kept as /tmp/real_pictures_$name.expected.ppm and .shown.ppm" >&2
        return
    fi

    run_quillmar "Right*5 Down*2 Space Enter" "$file"
    local changed
    changed=$(cmp -l "$file" "$pictures/$file" | wc -l || true)
    if [[ $status != 0 || -n $error || $changed != 1 ]]; then
        fail "$name: one Space then Enter ended with $status ($error) and changed $changed bytes, not 1"
        return
    fi
    echo "$name: ${width}x$height, shown as pcxtoppm reads it; one edit saved as one byte"
}

# refused NAME REASON
refused() {
    local name=$1 reason=$2 file=$1.pcx
    cp "$pictures/$file" "$file"
    run_quillmar "Space Enter" "$file"
    if [[ $status != 1 || $error != "quillmar: cannot open $file: $reason" ]] || ! cmp -s "$file" "$pictures/$file"; then
        fail "$name: ended with $status and \"$error\", or the file changed"
        return
    fi
    echo "$name: refused: $reason"
}

for file in "$pictures"/planar16-*.pcx "$pictures"/packed16-*.pcx; do
    shown "$(basename "$file" .pcx)"
done
refused colours256-01 "a 256-colour picture (1 plane of 8 bits); only 16-colour pictures can be edited"
refused mono-01 "a 2-colour picture (1 plane of 1 bit); only 16-colour pictures can be edited"

end_test
