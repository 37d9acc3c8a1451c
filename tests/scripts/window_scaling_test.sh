#!/usr/bin/env bash
# Even scaling, measured: on a picture of 1-pixel stripes, the centre of
# every picture row (and of columns 248 to 639) lies where 4:3 scaling puts
# it, within 0.2 screen pixels, and each is sharp to within one blended
# pixel at either edge, in windows of 1280x960 (the first size on a 1600x1200
# screen), 640x480 and 1100x700 and fullscreen. An unknown QUILLMAR_SCALING
# is refused at start.
#
# Usage: window_scaling_test.sh QUILLMAR MAKE_SAMPLE_PICTURE
source "$(dirname "${BASH_SOURCE[0]}")/test_library.sh"
begin_test "$@"

require_tools Xvfb xdotool xwd xwdtopnm pnmcut ppmtopcx c++ openbox
build_x_window_probe
c++ -O2 -o "$work/stripe_centres" "$here/stripe_centres.cpp"

tolerance=0.2

# Left of column 232, each row is one stripe; from column 248, each column;
# black between. Red, green and blue at full intensity, as the EGA shows them.
awk 'BEGIN {
    print "P3 640 350 255"
    split("255 0 0,0 255 0,0 0 255", colour, ",")
    for (y = 0; y < 350; y++) {
        for (x = 0; x < 640; x++) {
            if (x < 232) print colour[y % 3 + 1]
            else if (x < 248) print "0 0 0"
            else print colour[x % 3 + 1]
        }
    }
}' | ppmtopcx -planes=4 >"$work/original.pcx" 2>/dev/null

# measure WIDTH HEIGHT: the window is that size, and the stripes' centres are
# where they belong in the 4:3 box in its middle.
measure() {
    local width=$1 height=$2 size box_width box_height left top rows columns
    size=$(window_geometry "$window" | cut -d ' ' -f 3-4)
    [[ "$size" == "$width $height" ]] || { result="the window is $size"; return 1; }
    if (( width * 3 >= height * 4 )); then
        box_height=$height
        box_width=$(( (height * 8 + 3) / 6 ))
    else
        box_width=$width
        box_height=$(( (width * 6 + 4) / 8 ))
    fi
    left=$(( (width - box_width) / 2 ))
    top=$(( (height - box_height) / 2 ))
    window_image "$window" >"$work/window.ppm"
    # Rows beside the palette grid, columns below it.
    rows=$("$work/stripe_centres" rows 0 349 16 216 "$left" "$top" "$box_width" "$box_height" <"$work/window.ppm" 2>&1) || {
        result="rows: $rows"
        return 1
    }
    columns=$("$work/stripe_centres" columns 248 639 140 340 "$left" "$top" "$box_width" "$box_height" \
        <"$work/window.ppm" 2>&1) || {
        result="columns: $columns"
        return 1
    }
    result="rows: $rows; columns: $columns (stripes found, worst distance, its stripe, most blended pixels)"
    awk -v rows="$rows" -v columns="$columns" -v tolerance="$tolerance" 'BEGIN {
        split(rows, r, " "); split(columns, c, " ")
        exit !(r[1] == 350 && c[1] == 392 && r[2] <= tolerance && c[2] <= tolerance && r[4] <= 2 && c[4] <= 2)
    }'
}

check_scaling() {
    local width=$1 height=$2 how=$3
    result=
    if wait_for 50 measure "$width" "$height"; then
        echo "$how, ${width}x${height}: $result"
    else
        fail "$how, ${width}x${height}: $result"
    fi
}

echo "window scaling test"
start_x 1600x1200 openbox
start_program
if [[ -n "$window" ]]; then
    check_scaling 1280 960 "the first size"
    for size in "640 480" "1100 700"; do
        read -r width height <<<"$size"
        xdotool windowsize --sync "$window" "$width" "$height"
        check_scaling "$width" "$height" "resized"
    done
    press "$window" F11
    check_scaling 1600 1200 "fullscreen"
    xdotool key F11 Escape
fi
check_ended_cleanly "stripes"

status=0
(cd "$work" && QUILLMAR_SCALING=blurry "$quillmar" pic.pcx </dev/null >"$work/output" 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "QUILLMAR_SCALING=blurry: exit code $status, not 1"
[[ "$(cat "$work/output")" == 'quillmar: QUILLMAR_SCALING must be even or nearest, not "blurry"' ]] ||
    fail "QUILLMAR_SCALING=blurry: not the one line refusing it: $(cat "$work/output")"

end_test
