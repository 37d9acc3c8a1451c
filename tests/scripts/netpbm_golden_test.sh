#!/bin/bash
# The screen the program shows, read back through a screenshot, against
# netpbm's own decode (pcxtoppm) of the same 16-colour files, 4 planes of 1
# bit or 1 plane of 4 bits (packed), which netpbm's ppmtopcx wrote. They must
# agree pixel for pixel outside the corner that the palette grid covers (text
# rows 1 to 8, columns 61 to 78).
#
# Usage: bash netpbm_golden_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools ppmpat pgmnoise rgb3toppm pnmremap pamcut pnmpaste ppmmake ppmtopcx pcxtoppm pngtopnm pamarith \
    pamsumm pamfile
cd "$work"

# Sixteen of the EGA's 64 colours, each component 00h, 55h, AAh or FFh, so
# that the file's colour map holds exactly what the display can show.
ega_colours=rgb:00/00/00,rgb:00/00/aa,rgb:00/aa/00,rgb:00/aa/aa,rgb:aa/00/00,rgb:aa/00/aa,rgb:aa/55/00,rgb:aa/aa/aa
ega_colours+=,rgb:55/55/55,rgb:55/55/ff,rgb:55/ff/55,rgb:55/ff/ff,rgb:ff/55/55,rgb:ff/55/ff,rgb:ff/ff/55,rgb:ff/ff/ff
cat > map.ppm << 'end'
P3 16 1 255
0 0 0  0 0 170  0 170 0  0 170 170  170 0 0  170 0 170  170 85 0  170 170 170
85 85 85  85 85 255  85 255 85  85 255 255  255 85 85  255 85 255  255 255 85  255 255 255
end

quantised() { pnmremap -nofloyd -mapfile=map.ppm 2> /dev/null; }

# Pixels whose colour nobody chose: three planes of noise, each pixel taken
# to the nearest of the sixteen colours.
noise() {
    local width=$1 height=$2 seed=$3
    pgmnoise -randomseed="$seed" "$width" "$height" > red.pgm
    pgmnoise -randomseed="$((seed + 1))" "$width" "$height" > green.pgm
    pgmnoise -randomseed="$((seed + 2))" "$width" "$height" > blue.pgm
    rgb3toppm red.pgm green.pgm blue.pgm | quantised
}

byte_at() { od -A n -t u1 -j "$2" -N 1 "$1" | tr -d ' '; }
word_at() { echo $(($(byte_at "$1" "$2") + 256 * $(byte_at "$1" $(($2 + 1))))); }

# check NAME XPOS YPOS [packed]: NAME.ppm written as NAME.pcx at (XPOS,
# YPOS), in 4 planes or packed, shown, and compared with netpbm's decode
# placed on the screen at the same place.
check() {
    local name=$1 xpos=$2 ypos=$3 layout=${4:-planes}
    local width height
    read -r width height < <(pamfile -size "$name.ppm")
    local layout_option=-planes=4 want_bits=1 want_planes=4 want_bytes_per_line=$(((width + 7) / 8))
    if [[ $layout == packed ]]; then
        layout_option=-packed want_bits=4 want_planes=1 want_bytes_per_line=$(((width + 1) / 2))
    fi
    ppmtopcx "$layout_option" -xpos="$xpos" -ypos="$ypos" "$name.ppm" > "$name.pcx" 2> /dev/null

    local bits planes bytes_per_line
    bits=$(byte_at "$name.pcx" 3)
    planes=$(byte_at "$name.pcx" 65)
    bytes_per_line=$(word_at "$name.pcx" 66)
    if [[ $bits != "$want_bits" || $planes != "$want_planes" || $bytes_per_line != "$want_bytes_per_line" ]]; then
        fail "$name: ppmtopcx wrote $planes planes of $bits bits, $bytes_per_line bytes per line"
        return
    fi

    cp "$name.pcx" "$name.before"
    local status=0
    QUILLMAR_DISPLAY=headless QUILLMAR_KEYS="" QUILLMAR_SCREENSHOT="$name.png" "$quillmar" "$name.pcx" || status=$?
    if [[ $status != 0 ]] || ! cmp -s "$name.pcx" "$name.before"; then
        fail "$name: quillmar ended with $status or changed the file"
        return
    fi
    pngtopnm "$name.png" > shown.ppm

    # Where the picture leaves the screen alone it shows colour 0, whatever
    # the colour map makes of it.
    local background
    background=$(printf 'rgb:%02x/%02x/%02x' "$(byte_at "$name.pcx" 16)" "$(byte_at "$name.pcx" 17)" \
        "$(byte_at "$name.pcx" 18)")
    ppmmake "$background" 640 350 > expected.ppm
    pcxtoppm "$name.pcx" > decoded.ppm
    local left=$((xpos < 0 ? -xpos : 0)) top=$((ypos < 0 ? -ypos : 0))
    local at_x=$((xpos < 0 ? 0 : xpos)) at_y=$((ypos < 0 ? 0 : ypos))
    local shown_width=$((width - left < 640 - at_x ? width - left : 640 - at_x))
    local shown_height=$((height - top < 350 - at_y ? height - top : 350 - at_y))
    if ((shown_width > 0 && shown_height > 0)); then
        pamcut -left "$left" -top "$top" -width "$shown_width" -height "$shown_height" decoded.ppm > visible.ppm
        pnmpaste -replace visible.ppm "$at_x" "$at_y" expected.ppm > pasted.ppm
        mv pasted.ppm expected.ppm
    fi

    # The grid's corner, x 488 to 631 and y 14 to 125, is left out of both.
    ppmmake rgb:00/00/00 144 112 > corner.ppm
    pnmpaste -replace corner.ppm 488 14 expected.ppm > expected_outside.ppm
    pnmpaste -replace corner.ppm 488 14 shown.ppm > shown_outside.ppm

    local equal_samples
    equal_samples=$(pamarith -equal expected_outside.ppm shown_outside.ppm | pamsumm -sum -brief)
    if [[ $equal_samples != $((640 * 350 * 3)) ]]; then
        fail "$name (${width}x$height at $xpos,$ypos): $((640 * 350 * 3 - equal_samples)) samples of the" \
            "screen differ from pcxtoppm's decode"
        cp expected_outside.ppm "/tmp/netpbm_golden_$name.expected.ppm"
        cp shown_outside.ppm "/tmp/netpbm_golden_$name.shown.ppm"
        echo "  kept as /tmp/netpbm_golden_$name.expected.ppm and .shown.ppm" >&2
        return
    fi
    echo "$name: ${width}x$height at $xpos,$ypos, $layout, $(wc -c < "$name.pcx") bytes, $bytes_per_line bytes per line: same"
}

ppmpat -camo -randomseed=5 -color="$ega_colours" 640 350 > full_screen.ppm
check full_screen 0 0

ppmpat -poles -randomseed=6 -color="$ega_colours" 120 60 | quantised > off_the_corner.ppm
check off_the_corner 200 104

ppmpat -squig -randomseed=7 -color="$ega_colours" 640 480 | quantised > tall.ppm
check tall 0 0

# Random pixels hardly repeat: about 140,000 bytes of data, three windows.
noise 640 350 11 > noise.ppm
check noise 0 0

noise 197 90 21 > odd_width.ppm
check odd_width 48 220

ppmpat -camo -randomseed=8 -color="$ega_colours" 200 100 > over_the_edges.ppm
check over_the_edges -16 300

# The same pictures packed, two pixels a byte; ppmtopcx packs as few bits a
# pixel as the colours need, so each has all sixteen.
check full_screen 0 0 packed
noise 121 61 31 > packed_off_the_corner.ppm
check packed_off_the_corner 200 104 packed
check tall 0 0 packed
check noise 0 0 packed
check odd_width 48 220 packed
check over_the_edges -16 300 packed

end_test
